#pragma once
// The rewarded format: a rewarded video whose outcome goes to the pending request's callback,
// at most once per request.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/FullScreenAd.h"
#include "platform/runtime/Component.h"
#include "services/AdLoadRetry.h"

namespace bt {

class Toggle;

class RewardedAdController : public Component {
  public:
    // --- scene-file fields
    std::string adUnitId = "ca-app-pub-3940256099942544/5224354917";
    Ref<Toggle> toggle;  // optional status toggle mirroring isRewardedLoaded

    // --- operations
    void InitializeRewardedAds();
    void UpdateAdStatus(bool loaded);
    void LoadRewardedAd();  // also the retry timer's target
    // Answers false at once when nothing can be shown; true once when the reward is earned.
    void ShowRewardedAd(std::function<void(bool)> onRewarded);
    void SendRewardStatus(bool rewarded);

    // --- state
    std::shared_ptr<FullScreenAd> _rewardedAd;
    AdLoadRetry _rewardedRetryAttempt{0.1f, "LoadRewardedAd",
                                      "Catch: OnRewardedAdLoadFailedEvent error occured"};
    bool isRewardedLoaded = false;
    std::function<void(bool)> _onRewarded;

  private:
    void RegisterEventHandlers(FullScreenAd& ad);
};

}  // namespace bt
