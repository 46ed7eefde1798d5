#pragma once
// The one entry point through which gameplay asks for adverts, and the boot scene's hand-over
// to the merge scene: 2 s after the advertising client reports, or 4 s after its start if it
// never does. Its object survives every scene load.

#include <functional>
#include <string>

#include "foundation/BoardAdverts.h"
#include "platform/runtime/SceneObject.h"

namespace bt {

class BannerAdController;
class InterstitialAdController;
class OpenAppAdController;
class RewardedAdController;
class Toggle;

class AdController : public BoardAdverts {
  public:
    static inline Ref<AdController> Instance;  // the live facade; a later creation overwrites it

    // --- scene-file fields
    Ref<Toggle> toggle;  // optional status toggle mirroring isInitialized
    std::string mergeScene = "Merge";
    Ref<BannerAdController> aLBanner;
    Ref<InterstitialAdController> aLInterstitial;
    Ref<OpenAppAdController> aLAppOpenAppImpl;
    Ref<RewardedAdController> aLRewarded;

    // --- state
    bool isInitialized = false;
    bool isMergeSceneLoaded = false;  // the merge scene's load was issued (once per run)

    // --- gameplay's requests
    // False until the fight tutorial is done while a tutorial manager lives; else whether a
    // rewarded video is loaded.
    [[nodiscard]] bool IsRewardedAdAvailable() const override;
    // Dropped (no call at all) when no video is available; otherwise the callback gets true
    // once on reward, false on failure, nothing when the viewer closes early.
    void ShowRewardedAd(std::function<void(bool)> onRewarded) override;
    void ShowRewardedAd();  // for a button: no check, no callback, no countdown restart
    void ShowBanner() override;
    void HideBanner();
    void ShowInterstitialAd();
    void ShowInterstitialAdWithTimer();

    // --- boot
    void LoadNextScene(int secondsToLoad);
    void LoadMergeScene();
    void OnAdsInitialized();

    void Awake() override;
    void Update() override;
};

}  // namespace bt
