/*
 * Simulates an advertising service inside the game: requests are answered by calls queued with
 * Post and run from FrameStart, so callers get their results later and not from within the
 * request. Adverts are owned by the game, while the client keeps weak pointers for lookup and
 * counting. A full-screen advert goes from Load through Show to FinishShow, and the optional
 * showing_ marks the single one on screen, which also closes the pointer gate. Settings decide
 * fills, delays and rewarded outcomes, with nextRewarded_ as an override for one request.
 */
#include "platform/ads/AdsClient.h"

#include "platform/input/InputState.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/ads/AppStateRelay.h"
#include "platform/runtime/World.h"
#include "platform/services/Clock.h"
#include "platform/services/InvariantText.h"
#include "platform/services/Log.h"

namespace bt {

namespace {

// Kept in a function so the settings are built on first use and can be changed before any client
// exists.
AdsSettings& Defaults() {
    static AdsSettings settings;
    return settings;
}

constexpr double kCloseEarlySeconds = 1.0;  // a viewer who closes gives up after a second
const AdEarning kPaidValue{1200, "USD"};

// Calls one event of an advert or banner if it still exists, is not destroyed and has a handler.
// The check is made per event, so when a handler destroys the advert, the events that follow it
// are dropped.
template <class Ad, class F, class... A>
void Fire(const std::shared_ptr<Ad>& ad, F Ad::*event, const A&... args) {
    if (!ad || ad->IsDestroyed()) return;
    auto handler = (*ad).*event;  // a handler may replace itself
    if (handler) handler(args...);
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

}  // namespace

AdsClient::AdsClient(World& world) : world_(world), settings_(Defaults()) {
    world_.AddFrameStartHook([this] { FrameStart(); });
    // A full-screen advert takes the pointer: the game's widgets and board get no input.
    world_.Service<InputState>().SetPointerGate([this] { return showing_.has_value(); });
}

AdsClient& AdsClient::Get() {
    return World::Current().Service<AdsClient>();
}

// A null path restores the built-in settings and counts as success. An unreadable file restores
// them too, but logs the reason and returns false, so earlier settings do not linger after a
// failure.
bool AdsClient::Configure(const std::filesystem::path* settingsFile) {
    if (!settingsFile) {
        Defaults() = AdsSettings{};
        return true;
    }
    std::string error;
    auto read = AdsSettings::FromFile(*settingsFile, error);
    if (!read) {
        Log::Error("--ads: " + error + "; the default advert settings are used");
        Defaults() = AdsSettings{};
        return false;
    }
    Defaults() = *read;
    return true;
}

void AdsClient::SetDefaultSettings(const AdsSettings& settings) {
    Defaults() = settings;
}
const AdsSettings& AdsClient::DefaultSettings() {
    return Defaults();
}

double AdsClient::Now() const {
    return world_.time().realtimeSinceStartup;
}

// A negative delay counts as zero. Even a zero delay goes through the queue, which lets the caller
// finish its own work before the answer comes.
void AdsClient::Post(double delaySeconds, DeferredCalls::Call call) {
    calls_.Post(Now() + std::max(0.0, delaySeconds), std::move(call));
}

void AdsClient::FrameStart() {
    calls_.RunDue(Now());
}

// --- initialisation

void AdsClient::Initialize(InitCallback whenDone) {
    pendingInit_.push_back(std::move(whenDone));
    // Only the first waiting request starts the timer; later ones join the list and are answered
    // with it. A request made after the list was emptied starts a new round and gets its own
    // report.
    if (pendingInit_.size() == 1) ReleasePendingInit();
}

// The settings change before the waiting requests are released, so leaving Never lets them
// through, while switching to Never schedules nothing. An absent delay keeps the current one.
void AdsClient::SetInitMode(AdsInitMode mode, std::optional<double> delay) {
    settings_.init = mode;
    if (delay) settings_.initDelay = std::max(0.0, *delay);
    if (!pendingInit_.empty()) ReleasePendingInit();
}

void AdsClient::ReleasePendingInit() {
    if (settings_.init == AdsInitMode::Never) return;  // waits for `ads init ok`
    Post(settings_.initDelay, [this] {
        if (pendingInit_.empty()) return;  // released twice: the first report answered all
        initialized_ = true;
        // The list is emptied before any callback runs, so a callback that calls Initialize again
        // starts a new round instead of growing the vector being walked.
        auto callbacks = std::exchange(pendingInit_, {});
        InitializationStatus status;
        status.adapters = {{"SimulatedAdapter", "Ready"}};
        for (auto& cb : callbacks) {
            if (cb) cb(status);
        }
    });
}

// --- loading

void AdsClient::Load(AdFormat format, const std::string& adUnitId, const AdLoadOptions&,
                     LoadCallback whenDone) {
    // A banner request ends here with a log entry and no call to whenDone.
    if (format == AdFormat::Banner) {
        Log::Error("ads: banners load through a banner view");
        return;
    }
    Post(settings_.loadDelay, [this, format, adUnitId, cb = std::move(whenDone)] {
        // The fill is decided when the delay has passed, so a setting changed while the load was
        // waiting applies to it.
        if (!settings_.Fills(format)) {
            if (cb) cb(nullptr, AdError{3, "No fill."});
            return;
        }
        FillInfo response{"SimulatedAdapter", "sim-" + std::to_string(nextResponseId_++)};
        auto ad =
            std::make_shared<FullScreenAd>(*this, alive_, format, adUnitId, response, Clock::Now());
        // Expired entries are dropped at each delivery, which keeps the list from growing with
        // every load.
        std::erase_if(delivered_, [](const auto& w) { return w.expired(); });
        delivered_.push_back(ad);
        // The callback receives the advert's owning pointer and must store it: once the last owner
        // is gone, the client's weak entry expires. Success passes an advert and no error, a
        // failed fill passes null and an error.
        if (cb) cb(ad, std::nullopt);
    });
}

std::shared_ptr<BannerView> AdsClient::CreateBannerView(const std::string& adUnitId,
                                                        BannerSize size, BannerPlace position) {
    auto view = std::make_shared<BannerView>(*this, alive_, adUnitId, size, position);
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    banners_.push_back(view);
    return view;
}

// Looks the view up by address to get a weak pointer, so a waiting load does not keep the banner
// alive. A view that is not in banners_ leaves the pointer empty and the queued call does nothing.
void AdsClient::LoadBanner(BannerView& view) {
    std::weak_ptr<BannerView> weak;
    for (auto& w : banners_) {
        if (w.lock().get() == &view) weak = w;
    }
    Post(settings_.loadDelay, [this, weak] {
        auto v = weak.lock();
        if (!v || v->IsDestroyed()) return;
        if (!settings_.Fills(AdFormat::Banner)) {
            v->loaded_ = false;
            Fire(v, &BannerView::OnBannerAdLoadFailed, AdError{3, "No fill."});
            return;
        }
        v->loaded_ = true;
        v->response_ = FillInfo{"SimulatedAdapter", "sim-" + std::to_string(nextResponseId_++)};
        Fire(v, &BannerView::OnBannerAdLoaded);
        // A hidden banner reports that it loaded but neither a view nor revenue. Visibility is
        // read after the loaded event, so a handler that shows or hides the banner there affects
        // the outcome.
        if (v->IsVisible()) {
            Fire(v, &BannerView::OnSeen);
            Fire(v, &BannerView::OnRevenue, kPaidValue);
        }
    });
}

// --- showing

RewardedOutcome AdsClient::TakeRewardedOutcome() {
    RewardedOutcome o = nextRewarded_.value_or(settings_.rewarded);
    nextRewarded_.reset();
    return o;
}

// Only peeks at the outcome for a rewarded advert, leaving any override except Refuse in place for
// the Show that follows. If the setting itself is Refuse, clearing the override changes nothing
// and every rewarded request is refused.
bool AdsClient::CanShow(FullScreenAd& ad) {
    if (ad.format() != AdFormat::Rewarded) return true;
    if (nextRewarded_.value_or(settings_.rewarded) != RewardedOutcome::Refuse) return true;
    nextRewarded_.reset();  // a refusal answers one request
    return false;
}

void AdsClient::Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
    std::shared_ptr<FullScreenAd> self;
    // Turns the reference into an owning pointer, which the queued events capture so that the
    // advert outlives them. An advert that is not in the list is ignored without an event.
    for (auto& w : delivered_) {
        if (w.lock().get() == &ad) self = w.lock();
    }
    if (!self) return;
    if (ad.shown_) {
        Post(0, [self] {
            Fire(self, &FullScreenAd::OnTakeoverFailed,
                 AdError{1, "The ad has already been shown."});
        });
        return;
    }
    // Marked before the outcome is known, so an attempt that fails to open also spends the advert
    // and the next try reports error 1.
    ad.shown_ = true;
    RewardedOutcome outcome =
        ad.format() == AdFormat::Rewarded ? TakeRewardedOutcome() : RewardedOutcome::Earn;
    if (showing_ || outcome == RewardedOutcome::FailOpen || outcome == RewardedOutcome::Refuse) {
        // When another advert is on screen that reason is reported, whatever outcome was drawn.
        AdError error = showing_ ? AdError{2, "Another full screen ad is showing."}
                                 : AdError{4, "The ad failed to open (simulated)."};
        Post(0, [self, error] { Fire(self, &FullScreenAd::OnTakeoverFailed, error); });
        return;
    }
    bool earns = outcome == RewardedOutcome::Earn;
    // With showSeconds at 5, an earned reward takes 5 seconds and an early close 1; with
    // showSeconds at 0.5 both take 0.5.
    double length =
        earns ? settings_.showSeconds : std::min(kCloseEarlySeconds, settings_.showSeconds);
    std::uint64_t id = nextShowId_++;
    // Set at once, although the opened event is queued: input is blocked from now on, and a second
    // Show in the same frame fails with error 2.
    showing_ = Showing{self, ad.format(), id, Now() + length, earns, std::move(onReward)};
    Post(0, [self] {
        Fire(self, &FullScreenAd::OnTakeoverOpened);
        Fire(self, &FullScreenAd::OnSeen);
        Fire(self, &FullScreenAd::OnRevenue, kPaidValue);
    });
    Post(length, [this, id] { FinishShow(id, true); });
}

void AdsClient::FinishShow(std::uint64_t id, bool watchedToEnd) {
    // The timer queued by Show still fires after an early close. The id makes it harmless: if show
    // 1 was closed and show 2 is running, the call for 1 finds id 2 and leaves.
    if (!showing_ || showing_->id != id) return;
    // The state is moved out and cleared before any handler runs, so a reward or closed handler
    // can show the next advert.
    Showing done = std::move(*showing_);
    showing_.reset();
    auto ad = done.ad.lock();
    // The reward comes before the closed event, and only if the show ran its full time, its
    // outcome was Earn and the advert still exists undestroyed.
    if (watchedToEnd && done.earns && done.onReward && ad && !ad->IsDestroyed())
        done.onReward(settings_.reward);
    Fire(ad, &FullScreenAd::OnTakeoverClosed);
}

void AdsClient::CloseFullScreen() {
    if (!showing_) return;
    std::uint64_t id = showing_->id;
    // The remaining time reads zero from here on, while showing_ stays set until the queued finish
    // runs. Passing false withholds the reward even from a show that would have earned it.
    showing_->endsAt = Now();
    Post(0, [this, id] { FinishShow(id, false); });
}

// Can be asked at any time: with no current world, or no client in it, the answer is false.
bool AdsClient::IsShowingFullScreen() {
    World* w = World::TryCurrent();
    if (!w) return false;
    const AdsClient* client = w->FindService<AdsClient>();
    return client && client->showingFullScreen();
}

std::optional<AdFormat> AdsClient::ShowingFormat() const {
    if (!showing_) return std::nullopt;
    return showing_->format;
}

double AdsClient::FullScreenRemaining() const {
    return showing_ ? std::max(0.0, showing_->endsAt - Now()) : 0.0;
}

// --- app state

void AdsClient::EnsureAppStateRelay() {
    // The relay object is made for the first listener and reused after that; keeping it across
    // scenes lets listeners go on hearing changes after a scene load.
    if (relay_) return;
    SceneObject* o = world_.CreateObject("AdsAppStateRelay");
    o->AttachComponent<AppStateRelay>();
    world_.KeepAcrossScenes(o);
    relay_ = o;
}

int AdsClient::AddAppStateListener(AppStateListener listener) {
    EnsureAppStateRelay();
    int id = nextListenerId_++;
    appStateListeners_[id] = std::move(listener);
    return id;
}

void AdsClient::RemoveAppStateListener(int id) {
    appStateListeners_.erase(id);
}

void AdsClient::NotifyAppState(AppState state) {
    if (state == appState_) return;  // pause and focus both report the same change
    appState_ = state;
    Post(0, [this, state] {
        // Handlers may add or remove listeners, so a copy is walked. The lookup in the live map
        // skips one that an earlier handler removed, and one added during the round waits for the
        // next change.
        auto listeners = appStateListeners_;
        for (auto& [id, fn] : listeners) {
            if (appStateListeners_.contains(id) && fn) fn(state);
        }
    });
}

// --- status

int AdsClient::LoadedCount(AdFormat format) const {
    // Banners count while loaded, visible or not. Full-screen adverts count only while they can
    // still be shown, so one that was shown or destroyed drops out even if the game holds on to
    // it.
    if (format == AdFormat::Banner) {
        int n = 0;
        for (auto& w : banners_) {
            if (auto v = w.lock(); v && v->IsLoaded()) ++n;
        }
        return n;
    }
    int n = 0;
    for (auto& w : delivered_) {
        auto ad = w.lock();
        if (ad && ad->format() == format && !ad->IsShown() && !ad->IsDestroyed()) ++n;
    }
    return n;
}

std::vector<std::string> AdsClient::StatusLines() const {
    std::vector<std::string> lines;
    // A mode of Never shows up as "never" only while a request is waiting; with no request yet the
    // line reads "not started".
    std::string init = initialized_ ? "done"
                       : !pendingInit_.empty()
                           ? (settings_.init == AdsInitMode::Never ? "never" : "pending")
                           : "not started";
    lines.push_back("init " + init);
    std::string fill = "fill";
    std::string loaded = "loaded";
    for (AdFormat f : kAllAdFormats) {
        fill += " " + std::string(AdFormatName(f)) + (settings_.Fills(f) ? " on" : " off");
        loaded += " " + std::string(AdFormatName(f)) + " " + std::to_string(LoadedCount(f));
    }
    lines.push_back(fill);
    lines.push_back(loaded);
    bool bannerVisible = false;
    for (auto& w : banners_) {
        if (auto v = w.lock(); v && v->IsVisible() && v->IsLoaded()) bannerVisible = true;
    }
    lines.push_back(std::string("banner ") + (bannerVisible ? "visible" : "hidden"));
    // Reads the next outcome without taking it, so printing the status does not use up an
    // override.
    lines.push_back("rewarded next " +
                    std::string(RewardedOutcomeName(nextRewarded_.value_or(settings_.rewarded))));
    if (showing_) {
        lines.push_back("showing " + std::string(AdFormatName(showing_->format)) + " " +
                        Seconds(FullScreenRemaining()) + " s left");
    } else {
        lines.push_back("showing none");
    }
    return lines;
}

}  // namespace bt
