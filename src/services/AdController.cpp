/*
 * Passes gameplay's advert requests to the format controllers and takes the game from the boot
 * scene to the merge scene. Awake publishes the instance that BoardServices hands out. Once the
 * client reports, OnAdsInitialized starts the formats' loads and schedules the scene change, which
 * isMergeSceneLoaded limits to one. Format references are tested before use, so a format left out
 * of the scene is skipped.
 */
#include "services/AdController.h"

#include "foundation/BoardServices.h"
#include "foundation/BoardTutorial.h"
#include "foundation/TutorialProgress.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/ui/Toggle.h"
#include "services/BannerAdController.h"
#include "services/InterstitialAdController.h"
#include "services/OpenAppAdController.h"
#include "services/RewardedAdController.h"

namespace bt {

void AdController::Awake() {
    Instance = this;
    // Both flags are registered fields, so they are cleared here whatever a scene file held.
    isInitialized = false;
    isMergeSceneLoaded = false;
    world().KeepAcrossScenes(&sceneObject());
}

void AdController::Update() {
    // Set without notifying, so mirroring the flag every frame does not fire the toggle's
    // listeners.
    if (Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(isInitialized);
}

bool AdController::IsRewardedAdAvailable() const {
    BoardTutorial* tutorial = BoardServices::Tutorial();
    // A tutorial already queued for destruction counts as gone, so it no longer holds back
    // adverts.
    bool tutorialPresent = tutorial && !tutorial->sceneObject().IsDestroyQueued();
    if (tutorialPresent && !TutorialProgress::kIsRaceTutorialCompleted.Get()) return false;
    return aLRewarded && aLRewarded->isRewardedLoaded;
}

void AdController::ShowRewardedAd(std::function<void(bool)> onRewarded) {
    if (!IsRewardedAdAvailable()) return;
    if (aLRewarded) aLRewarded->ShowRewardedAd(std::move(onRewarded));
    // Runs as soon as the rewarded call returns, without waiting for the reward.
    if (aLInterstitial) aLInterstitial->ShowInterstitialAdWithTimer();
}

void AdController::ShowRewardedAd() {
    if (aLRewarded) aLRewarded->ShowRewardedAd(nullptr);
}

void AdController::ShowBanner() {
    if (aLBanner) aLBanner->ShowBanner();
}

void AdController::HideBanner() {
    if (aLBanner && aLBanner->_bannerView) aLBanner->HideBanner();
}

void AdController::ShowInterstitialAd() {
    if (aLInterstitial) aLInterstitial->ShowInterstitialAd();
}

void AdController::ShowInterstitialAdWithTimer() {
    if (aLInterstitial) aLInterstitial->ShowInterstitialAdWithTimer();
}

void AdController::LoadNextScene(int secondsToLoad) {
    // The call is queued by name, so LoadMergeScene must stay registered below under this exact
    // string.
    CallLater("LoadMergeScene", static_cast<float>(secondsToLoad));
}

void AdController::LoadMergeScene() {
    // If the fallback fires at 4 s and the client reports at 6 s, a second call comes at 8 s and
    // ends here.
    if (isMergeSceneLoaded) return;
    isMergeSceneLoaded = true;
    world().OpenScene(mergeScene);
    Time::SetTimeScale(1);
}

// CancelCalls must come before LoadNextScene, or it would drop the new timer too. A report 1 s
// after the start opens the merge scene at about 3 s instead of 4 s.
void AdController::OnAdsInitialized() {
    CancelCalls();  // drops the 4-second fallback if it has not fired
    isInitialized = true;
    if (aLBanner) aLBanner->InitializeBannerAds();
    if (aLAppOpenAppImpl) aLAppOpenAppImpl->LoadAppOpenAd();
    if (aLInterstitial) aLInterstitial->InitializeInterstitialAds();
    if (aLRewarded) aLRewarded->InitializeRewardedAds();
    LoadNextScene(2);
}

namespace {
// The lambda reads Instance at each call, so it can be installed before a controller exists.
[[maybe_unused]] const bool kOnBoard =
    BoardServices::SetAdverts([]() -> BoardAdverts* { return AdController::Instance.Get(); });

// ShowRewardedAd needs the cast to pick the overload without parameters.
[[maybe_unused]] const bool kRegistered =
    Reflect<AdController>("AdController")
        .Field("toggle", &AdController::toggle)
        .Field("mergeScene", &AdController::mergeScene)
        .Field("aLBanner", &AdController::aLBanner)
        .Field("aLInterstitial", &AdController::aLInterstitial)
        .Field("aLAppOpenAppImpl", &AdController::aLAppOpenAppImpl)
        .Field("aLRewarded", &AdController::aLRewarded)
        .Field("isInitialized", &AdController::isInitialized)
        .Field("isMergeSceneLoaded", &AdController::isMergeSceneLoaded)
        .Property("IsRewardedAdAvailable", &AdController::IsRewardedAdAvailable)
        .Method("ShowRewardedAd",
                static_cast<void (AdController::*)()>(&AdController::ShowRewardedAd))
        .Method("ShowBanner", &AdController::ShowBanner)
        .Method("HideBanner", &AdController::HideBanner)
        .Method("ShowInterstitialAd", &AdController::ShowInterstitialAd)
        .Method("ShowInterstitialAdWithTimer", &AdController::ShowInterstitialAdWithTimer)
        .Method("LoadNextScene", &AdController::LoadNextScene)
        .Method("LoadMergeScene", &AdController::LoadMergeScene)
        .Method("OnAdsInitialized", &AdController::OnAdsInitialized)
        .Register();
}  // namespace

}  // namespace bt
