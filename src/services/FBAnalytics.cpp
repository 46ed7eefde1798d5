/*
 * Sends named analytics events and copies remote tuning into saved values. Start asks whether the
 * client is ready, and a positive answer leads to the analytics setup and then to a chain of
 * callbacks: seed defaults, download, check the fetch status, apply, copy. Each step starts from
 * the callback of the one before, and each callback holds a Ref to this component and stops once
 * it is gone. Since the tuning lives in the save, its readers get the last stored values until a
 * new download has been copied.
 */
#include "services/FBAnalytics.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "foundation/BoardServices.h"
#include "foundation/RemoteTutorialSwitches.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/InvariantText.h"
#include "platform/services/Log.h"
#include "services/AdController.h"

namespace bt {

// --- persisted tuning

float FBAnalytics::BoundedInterstitialInterval(float seconds) {
    // Only values strictly between 0 and 10 change: 4 becomes 10, while 0, -1 and 25 pass through.
    // NaN fails the first comparison and comes back unchanged, so ApplyRemoteValues tests for
    // finite numbers itself.
    return seconds > 0 && seconds < kLeastInterstitialInterval ? kLeastInterstitialInterval
                                                               : seconds;
}
bool FBAnalytics::IsUsableTapTapTutorialTimer(float seconds) {
    // The limit itself is accepted, so 3600 passes and 3601 does not. There is no lower bound: 0
    // and negative durations pass too.
    return std::isfinite(seconds) && seconds <= kMostTapTapTutorialTimer;
}
void FBAnalytics::SetRemoteInterstitialTimer(float seconds) {
    kRemoteInterstitialTimer.Set(seconds);
}
float FBAnalytics::TapTapTutorialTimer() {
    // A value stored before the bounds held reads as the default.
    float seconds = RemoteTutorialSwitches::kTapTapTutorialTimer.Get();
    // The check does not rewrite the save: a stored 5000 stays there and is turned down at each
    // read until a usable value is set.
    return IsUsableTapTapTutorialTimer(seconds)
               ? seconds
               : RemoteTutorialSwitches::kTapTapTutorialTimer.DefaultValue();
}
void FBAnalytics::SetTapTapTutorialTimer(float seconds) {
    RemoteTutorialSwitches::kTapTapTutorialTimer.Set(seconds);
}
bool FBAnalytics::IsTapTapTutorialOn() {
    return RemoteTutorialSwitches::kIsTapTapTutorialOn.Get();
}
void FBAnalytics::SetIsTapTapTutorialOn(bool on) {
    RemoteTutorialSwitches::kIsTapTapTutorialOn.Set(on);
}
bool FBAnalytics::IsIncomeTutorialOn() {
    return RemoteTutorialSwitches::kIsIncomeTutorialOn.Get();
}
void FBAnalytics::SetIsIncomeTutorialOn(bool on) {
    RemoteTutorialSwitches::kIsIncomeTutorialOn.Set(on);
}

// --- events

void FBAnalytics::SendEvent(const std::string& name) {
    // The event methods below all end here with the full name already built; the client gets no
    // separate parameters, so an id or level has to be part of the name.
    world().Service<AnalyticsClient>().LogEvent(name);
}

void FBAnalytics::OnTutorialStartEvent(const std::string& tutorialName) {
    // The tutorial's name is part of the event, so "Merge" is sent as "TutorialStart_Merge" and
    // counts apart from other tutorials.
    std::string name = "TutorialStart_" + tutorialName;
    Log::Info(name);
    SendEvent(name);
}

void FBAnalytics::OnTutorialCompletedEvent(const std::string& tutorialName) {
    std::string name = "TutorialCompleted_" + tutorialName;
    Log::Info(name);
    SendEvent(name);
}

void FBAnalytics::OnRaceStartEvent(int raceId) {
    // The event says Fight where the method says Race: id 3 is sent as "FightStart_3". Changing
    // the prefix would begin a new event instead of continuing this one.
    std::string name = "FightStart_" + std::to_string(raceId);
    SendEvent(name);
    Log::Info(name);
}

void FBAnalytics::OnRaceCompletedEvent(int raceId) {
    std::string name = "FightCompleted_" + std::to_string(raceId);
    SendEvent(name);
    Log::Info(name);
}

void FBAnalytics::OnRaceLostEvent(int raceId) {
    std::string name = "FightLost_" + std::to_string(raceId);
    SendEvent(name);
    Log::Info(name);
}

void FBAnalytics::OnUnlockingMergeBlock(int blockIndex) {
    std::string name = "UnlockingMergeBlock_" + std::to_string(blockIndex);
    SendEvent(name);
    Log::Info(name);
}

// These spellings go into both the saved key and the event name. Changing one would leave the
// stored highest level behind under the old key, and levels already reported would be sent again.
std::string FBAnalytics::CategoryName(int myType) {
    switch (myType) {
        case 0:
            return "Cap";
        case 1:
            return "DumbBell";
        case 2:
            return "TreadMill";
        default:
            return "";
    }
}

void FBAnalytics::OnUnlockingNewPart(int partIndex, int myType) {
    const auto reported = kUnlockingNewPart.At(CategoryName(myType));
    // With nothing saved the default of -1 lets level 0 through. Once 4 is stored for a category,
    // 3 and 4 return here and 5 is sent; a jump from 2 to 5 sends only 5, not the levels between.
    if (reported.Get() >= partIndex) return;
    std::string name = std::string(reported.Key()) + "_" + std::to_string(partIndex);
    SendEvent(name);
    Log::Info(name);
    reported.Set(partIndex);
}

// --- launch

void FBAnalytics::Start() {
    if (!ins) ins = this;
    // The callbacks started below may arrive after a scene change, so the object has to outlive
    // the scene for the chain to finish.
    world().KeepAcrossScenes(&sceneObject());
    Ref<FBAnalytics> self(this);
    try {
        world().Service<AnalyticsClient>().CheckReadinessAsync([self](Readiness status) {
            if (!self) return;
            if (status != Readiness::Available) {
                Log::Error("Could not start the analytics client: " +
                           std::string(ReadinessName(status)));
                return;
            }
            // SetUpAnalytics catches standard exceptions itself, so a failure of that kind there
            // is logged and the remote configuration still starts.
            self->SetUpAnalytics();
            self->SetUpRemoteConfig();
        });
    } catch (...) {
        // A check that cannot even start leaves analytics off for this run.
    }
}

void FBAnalytics::SetUpAnalytics() {
    try {
        AnalyticsClient& client = world().Service<AnalyticsClient>();
        client.SetCollecting(true);
        client.SetUserProperty(AnalyticsClient::kSignUpMethodProperty, kSignUpSource);
        client.SetUserProperty(AnalyticsClient::kCampaignParameter, kSignUpSource);
        client.SetSessionGapSeconds(kSessionTimeoutSeconds);
        Log::Info("Analytics initialized");
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
}

void FBAnalytics::SetUpRemoteConfig() {
    // None of the four keys that ApplyRemoteValues reads has a default here, so these entries
    // never supply a tuning value.
    std::map<std::string, RemoteConfigClient::DefaultValue> defaults = {
        {"config_test_string", std::string("default local string")},
        {"config_test_int", 1LL},
        {"config_test_float", 1.0},
        {"config_test_bool", false},
    };
    Ref<FBAnalytics> self(this);
    world().Service<RemoteConfigClient>().SeedDefaults(defaults, [self](RemoteTask) {
        if (!self) return;
        Log::Info("RemoteConfig configured and ready!");
        self->FetchDataAsync();
    });
}

// Also registered by name, so it can run outside the launch chain. A repeat that succeeds writes
// the saved tuning again and calls the interstitial timer again.
void FBAnalytics::FetchDataAsync() {
    Log::Info("Fetching data...");
    Ref<FBAnalytics> self(this);
    world().Service<RemoteConfigClient>().Download(0, [self](RemoteTask task) {
        if (self) self->FetchComplete(task);
    });
}

// A completed task is not yet a successful one, so the client's last fetch status is tested
// separately. Both early returns leave the saved tuning as it was.
void FBAnalytics::FetchComplete(RemoteTask task) {
    if (!task.isCompleted) {
        Log::Error("Retrieval hasn't finished.");
        return;
    }
    RemoteConfigClient& client = world().Service<RemoteConfigClient>();
    if (client.lastFetchStatus() != LastFetchStatus::Success) {
        Log::Error(fmt::format("{0} was unsuccessful\n{1}: {2}", "FetchComplete", "LastFetchStatus",
                               LastFetchStatusName(client.lastFetchStatus())));
        return;
    }
    Ref<FBAnalytics> self(this);
    // The flag given to the callback is ignored: the values are copied whether it is true or
    // false.
    client.ApplyDownloaded([self](bool) {
        if (self) self->ApplyRemoteValues();
    });
}

namespace {

// A value that is missing or cannot be read as its type is skipped with an error naming the
// key and the value; the others still apply.
std::optional<double> NumberOf(const RemoteConfigClient& client, const std::string& key) {
    // A StaticValue source counts as missing before any parsing, so whatever number it holds
    // cannot reach the save as if it were a real setting.
    ConfigValue v = client.GetValue(key);
    std::optional<double> n = v.source == ValueSource::StaticValue ? std::nullopt : v.DoubleValue();
    if (!n) {
        Log::Error("remote config: \"" + key + "\" = \"" + v.StringValue() +
                   "\" is missing or not a number; skipped");
    }
    return n;
}

// Follows the same steps as NumberOf. A switch that is remotely off comes back as an optional
// holding false, which is not an empty one, so callers test the optional first and then read its
// value.
std::optional<bool> BooleanOf(const RemoteConfigClient& client, const std::string& key) {
    ConfigValue v = client.GetValue(key);
    std::optional<bool> b = v.source == ValueSource::StaticValue ? std::nullopt : v.BooleanValue();
    if (!b) {
        Log::Error("remote config: \"" + key + "\" = \"" + v.StringValue() +
                   "\" is missing or not a boolean; skipped");
    }
    return b;
}

// Gives the raw saved number, not the bounded one, so the warning names exactly what stays in the
// save.
float StoredInterstitialInterval() {
    return FBAnalytics::kRemoteInterstitialTimer.Get();
}

}  // namespace

// The four settings are handled one by one, and a bad one does not stop the rest. A rejected value
// is never written, so the earlier saved one stays in force.
void FBAnalytics::ApplyRemoteValues() {
    const RemoteConfigClient& client = world().Service<RemoteConfigClient>();
    if (auto interval = NumberOf(client, "interstitial_interval")) {
        const auto seconds = static_cast<float>(*interval);
        const float bounded = BoundedInterstitialInterval(seconds);
        // Tested after narrowing to float, so with IEEE floats a double such as 1e300 has become
        // infinite and is refused along with NaN.
        if (!std::isfinite(seconds)) {
            Log::Warning(
                "remote config: \"interstitial_interval\" = " + InvariantText::Double(*interval) +
                " is not finite; kept " + InvariantText::Double(StoredInterstitialInterval()));
        } else {
            // A remote 5 is stored as 10 with this warning; 0, -1 and 25 equal their bounded value
            // and are stored without one.
            if (bounded != seconds)
                Log::Warning("remote config: \"interstitial_interval\" = " +
                             InvariantText::Double(*interval) + " is below " +
                             InvariantText::Double(kLeastInterstitialInterval) + " s; using " +
                             InvariantText::Double(bounded));
            SetRemoteInterstitialTimer(bounded);
        }
    }
    if (auto duration = NumberOf(client, "tap_tap_tut_duration")) {
        const auto seconds = static_cast<float>(*duration);
        // On refusal the message reads the timer back through its checked getter, so it names the
        // duration in force, which is the default if the stored one is unusable too.
        if (IsUsableTapTapTutorialTimer(seconds))
            SetTapTapTutorialTimer(seconds);
        else
            Log::Warning(
                "remote config: \"tap_tap_tut_duration\" = " + InvariantText::Double(*duration) +
                " is not a finite number of seconds up to " +
                InvariantText::Double(kMostTapTapTutorialTimer) + "; kept " +
                InvariantText::Double(TapTapTutorialTimer()));
    }
    if (auto tapTap = BooleanOf(client, "is_tap_tap_tut_on")) SetIsTapTapTutorialOn(*tapTap);
    if (auto income = BooleanOf(client, "is_boost_income_tut_on")) SetIsIncomeTutorialOn(*income);
    // Comes after the interval is saved, so a countdown restarted from here reads the new length.
    // It is called even when keys were skipped, and left out while there is no AdController.
    if (AdController* ads = AdController::Instance.Get()) ads->ShowInterstitialAdWithTimer();
}

namespace {
// The board gets a function instead of a pointer because ins is filled only in Start, after this
// registration; each call looks up the current instance.
[[maybe_unused]] const bool kOnBoard =
    BoardServices::SetAnalytics([]() -> BoardAnalytics* { return FBAnalytics::ins.Get(); });

// The constant exists for its initialiser, which registers the type and the listed members under
// these names.
[[maybe_unused]] const bool kRegistered =
    Reflect<FBAnalytics>("FBAnalytics")
        .Property("TapTapTutorialTimer",
                  [](const FBAnalytics&) { return FBAnalytics::TapTapTutorialTimer(); })
        .Property("IsTapTapTutorialOn",
                  [](const FBAnalytics&) { return FBAnalytics::IsTapTapTutorialOn(); })
        .Property("IsIncomeTutorialOn",
                  [](const FBAnalytics&) { return FBAnalytics::IsIncomeTutorialOn(); })
        .Method("OnTutorialStartEvent", &FBAnalytics::OnTutorialStartEvent)
        .Method("OnTutorialCompletedEvent", &FBAnalytics::OnTutorialCompletedEvent)
        .Method("OnRaceStartEvent", &FBAnalytics::OnRaceStartEvent)
        .Method("OnRaceCompletedEvent", &FBAnalytics::OnRaceCompletedEvent)
        .Method("OnRaceLostEvent", &FBAnalytics::OnRaceLostEvent)
        .Method("OnUnlockingMergeBlock", &FBAnalytics::OnUnlockingMergeBlock)
        .Method("FetchDataAsync", &FBAnalytics::FetchDataAsync)
        .Register();
}  // namespace

}  // namespace bt
