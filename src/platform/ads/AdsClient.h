#pragma once
// The simulated mobile advertising client: initialisation, banner views, interstitial,
// rewarded and app-open adverts, app-state notifications and the mediated networks' consent
// setters. One per world (a world service); every callback reaches the game from the
// service's frame-start hook, in the order the callbacks fell due, on the client's clock
// (real time since start, so a time scale of 0 does not stop a shown advert).
//
// While a full-screen advert shows, it takes the pointer: the game's widgets and board read
// IsShowingFullScreen() and ignore input. The advert ends by itself after its length.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/ads/AdsSettings.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/MediationConsent.h"
#include "platform/runtime/Ref.h"
#include "platform/services/DeferredCalls.h"

namespace bt {

class World;
class SceneObject;

class AdsClient {
  public:
    explicit AdsClient(World& world);
    AdsClient(const AdsClient&) = delete;
    AdsClient& operator=(const AdsClient&) = delete;

    // The current world's client, made on first use.
    [[nodiscard]] static AdsClient& Get();

    // --- start-up configuration (the host, before the first world): the `--ads` file, or
    //     null for the defaults. A bad file is reported and the defaults are kept.
    static bool Configure(const std::filesystem::path* settingsFile);
    static void SetDefaultSettings(const AdsSettings& settings);  // tests
    [[nodiscard]] static const AdsSettings& DefaultSettings();
    [[nodiscard]] AdsSettings& settings() noexcept { return settings_; }

    // --- initialisation
    using InitCallback = std::function<void(const InitializationStatus&)>;
    void Initialize(InitCallback whenDone);
    [[nodiscard]] bool IsInitialized() const noexcept { return initialized_; }
    [[nodiscard]] bool IsInitializing() const noexcept { return !pendingInit_.empty(); }
    // `ads init ok|never|after S`: how initialisation reports from now on; a waiting one is
    // released when the mode allows it.
    void SetInitMode(AdsInitMode mode, std::optional<double> delay = std::nullopt);

    // --- loading
    using LoadCallback =
        std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;
    void Load(AdFormat format, const std::string& adUnitId, const AdLoadOptions& request,
              LoadCallback whenDone);
    [[nodiscard]] std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId,
                                                               BannerSize size,
                                                               BannerPlace position);

    // --- full-screen adverts
    [[nodiscard]] static bool IsShowingFullScreen();  // of the current world, if it has a client
    [[nodiscard]] bool showingFullScreen() const noexcept { return showing_.has_value(); }
    [[nodiscard]] std::optional<AdFormat> ShowingFormat() const;
    [[nodiscard]] double FullScreenRemaining() const;  // seconds; 0 when nothing shows
    void CloseFullScreen();  // the player closes the advert early: no reward
    // What the next rewarded show does (`ads rewarded ...`); afterwards the settings' outcome.
    void SetNextRewardedOutcome(RewardedOutcome outcome) { nextRewarded_ = outcome; }

    // --- app state, raised from the application's pause and focus hooks
    using AppStateListener = std::function<void(AppState)>;
    int AddAppStateListener(AppStateListener listener);
    void RemoveAppStateListener(int id);
    void NotifyAppState(AppState state);  // only a change is passed on

    // --- the mediated networks
    [[nodiscard]] MediationConsent& consent() noexcept { return consent_; }

    // --- the console's `ads status`
    [[nodiscard]] std::vector<std::string> StatusLines() const;
    [[nodiscard]] int LoadedCount(AdFormat format) const;  // delivered, not shown nor destroyed

    // --- the client's clock and queue
    [[nodiscard]] double Now() const;
    void Post(double delaySeconds, DeferredCalls::Call call);

  private:
    friend class FullScreenAd;
    friend class BannerView;

    struct Showing {
        std::weak_ptr<FullScreenAd> ad;
        AdFormat format;
        std::uint64_t id;
        double endsAt;
        bool earns;
        std::function<void(const Reward&)> onReward;
    };

    void FrameStart();
    void ReleasePendingInit();
    bool CanShow(FullScreenAd& ad);
    void Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
    void FinishShow(std::uint64_t id, bool watchedToEnd);
    void LoadBanner(BannerView& view);
    void EnsureAppStateRelay();
    RewardedOutcome TakeRewardedOutcome();

    World& world_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    AdsSettings settings_;
    DeferredCalls calls_;
    bool initialized_ = false;
    std::vector<InitCallback> pendingInit_;
    std::vector<std::weak_ptr<FullScreenAd>> delivered_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::optional<Showing> showing_;
    std::uint64_t nextShowId_ = 1;
    std::optional<RewardedOutcome> nextRewarded_;
    std::map<int, AppStateListener> appStateListeners_;
    int nextListenerId_ = 1;
    AppState appState_ = AppState::Foreground;
    Ref<SceneObject> relay_;
    MediationConsent consent_;
    int nextResponseId_ = 1;
};

}  // namespace bt
