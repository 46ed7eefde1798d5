#pragma once
// A headless boot scene built in code: the ad facade with its four formats, the initializer,
// the consent flow and analytics, on a simulated advertising client with chosen settings.

#include <functional>

#include "platform/ads/AdsClient.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/remoteconfig/RemoteConfigClient.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "services/AdController.h"
#include "services/AdsInitializer.h"
#include "services/BannerAdController.h"
#include "services/InterstitialAdController.h"
#include "services/OpenAppAdController.h"
#include "services/RewardedAdController.h"

namespace bt::test {

struct BootRig {
    static constexpr float kDt = 0.01f;

    LogCapture log;
    World world;
    AdController* ads = nullptr;
    BannerAdController* banner = nullptr;
    InterstitialAdController* interstitial = nullptr;
    OpenAppAdController* appOpen = nullptr;
    RewardedAdController* rewarded = nullptr;
    AdsInitializer* initializer = nullptr;

    static AdsSettings Prepare(AdsSettings settings) {
        AdsClient::SetDefaultSettings(settings);
        RemoteConfigClient::ResetServer();
        AnalyticsClient::ClearStateFolder();
        AnalyticsClient::SetReadiness(Readiness::Available);
        InterstitialAdController::IsInterShowing = false;
        return settings;
    }

    std::vector<std::pair<double, std::string>> timed;  // every log line with its game time
    int sink = Log::AddSink([this](LogLevel, std::string_view text) {
        timed.emplace_back(world.time().time, std::string(text));
    });
    ~BootRig() { Log::RemoveSink(sink); }
    BootRig(const BootRig&) = delete;
    BootRig& operator=(const BootRig&) = delete;

    explicit BootRig(AdsSettings settings = {}) {
        Prepare(settings);
        world.MakeCurrent();
        SceneObject* root = world.CreateObject("AdController");
        ads = root->AttachComponent<AdController>();
        ads->mergeScene = "MergeForTests";
        auto child = [&](const char* name) { return world.CreateObject(name, &root->transform()); };
        banner = child("Banner")->AttachComponent<BannerAdController>();
        interstitial = child("Interstitial")->AttachComponent<InterstitialAdController>();
        appOpen = child("AppOpen")->AttachComponent<OpenAppAdController>();
        rewarded = child("Rewarded")->AttachComponent<RewardedAdController>();
        ads->aLBanner = banner;
        ads->aLInterstitial = interstitial;
        ads->aLAppOpenAppImpl = appOpen;
        ads->aLRewarded = rewarded;
        initializer = world.CreateObject("Boot")->AttachComponent<AdsInitializer>();
        initializer->adController = ads;
        Step();
    }

    AdsClient& client() { return world.Service<AdsClient>(); }
    [[nodiscard]] double Now() const { return world.time().time; }
    void Step() { world.Step(kDt); }
    void Run(double seconds) {
        double end = Now() + seconds - kDt / 2;
        while (Now() < end) Step();
    }
    // Steps until the condition holds; the game time then, or -1 after `limit` seconds.
    double RunUntil(const std::function<bool()>& condition, double limit = 60) {
        double end = Now() + limit;
        while (Now() < end) {
            if (condition()) return Now();
            Step();
        }
        return condition() ? Now() : -1;
    }
    // Starts the client and runs until the formats have loaded and the screen is free.
    void StartAndLoad() {
        initializer->CustomInitialized();
        RunUntil([&] { return rewarded->isRewardedLoaded && interstitial->isInterstitialLoaded; },
                 10);
        RunUntil([&] { return !client().showingFullScreen(); }, 10);  // the cold-start advert
    }
    // Game time of every log line containing `text`.
    std::vector<double> TimesOf(const std::string& text) const {
        std::vector<double> out;
        for (auto& [t, line] : timed) {
            if (line.find(text) != std::string::npos) out.push_back(t);
        }
        return out;
    }
};

}  // namespace bt::test
