#pragma once
// The interstitial format: a full-screen advert on a countdown whose length comes from remote
// configuration. No interstitial shows while a race track is loaded, before the fight tutorial
// is done, or while the remote interval is below 0.

#include <memory>
#include <string>

#include "platform/ads/FullScreenAd.h"
#include "platform/runtime/Component.h"
#include "platform/signal/Signal.h"
#include "services/AdLoadRetry.h"

namespace bt {

class Text;
class Toggle;

class InterstitialAdController : public Component {
  public:
    // --- the board's view: a show is scheduled and the advert has not opened yet
    static inline Signal<> OnInterShowing;  // raised just before a show is scheduled
    static inline bool IsInterShowing = false;
    // While this lives (a match scene's marker sets itself here) a due interstitial waits.
    static inline Ref<Component> HeldBy;

    // --- scene-file fields
    std::string adUnitId = "ca-app-pub-3940256099942544/1033173712";
    Ref<Toggle> toggle;  // optional status toggle mirroring isInterstitialLoaded
    Ref<Text> timer;     // optional label showing interstitialTimer

    // --- operations
    void InitializeInterstitialAds();
    void UpdateAdStatus(bool loaded);
    void LoadInterstitialAd();  // also the retry timer's target
    void ShowInterstitialAdWithTimer();
    void ShowInterstitialAd();
    void ShowInterstitialAdWithDelay();
    [[nodiscard]] float RemoteInterstitialTimer() const;  // FBAnalytics's key
    // Interstitials are on: a remote interval of 0 or more and the fight tutorial done.
    [[nodiscard]] bool ShowsWhenDue() const;

    // --- state
    std::shared_ptr<FullScreenAd> _interstitialAd;
    AdLoadRetry _interstitialRetryAttempt{1.0f, "LoadInterstitialAd"};
    bool isInterstitialLoaded = false;
    float interstitialTimer = 0;  // below 0: an interstitial is due
    RoutineHandle _adRoutine;

    void Start() override;
    void Update() override;

  private:
    void RestartCountdown();
    Routine Countdown();
    void RegisterEventHandlers(FullScreenAd& ad);
};

}  // namespace bt
