/*
 * Keeps a rewarded video in stock and reports its outcome to a single pending callback. A finished
 * load stores the ad and hooks its events; closing it or failing to open starts the next load, so
 * after InitializeRewardedAds the cycle keeps itself going. isRewardedLoaded and the toggle follow
 * those events, while ShowRewardedAd decides by asking the stored ad itself.
 */
#include "services/RewardedAdController.h"

#include <fmt/format.h>

#include "platform/ads/AdsClient.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/InvariantText.h"
#include "platform/services/Log.h"
#include "platform/ui/Toggle.h"

namespace bt {

void RewardedAdController::InitializeRewardedAds() {
    UpdateAdStatus(false);
    LoadRewardedAd();
}

void RewardedAdController::UpdateAdStatus(bool loaded) {
    isRewardedLoaded = loaded;
    if (Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(loaded);
}

void RewardedAdController::LoadRewardedAd() {
    Ref<RewardedAdController> self(this);
    _rewardedRetryAttempt.LoadFullScreen(
        *this, AdFormat::Rewarded, adUnitId, _rewardedAd,
        {"Loading the rewarded ad.",
         "Rewarded ad failed to load an ad with error : ", "Rewarded ad loaded with response : "},
        [self] { self->UpdateAdStatus(false); },
        [self](std::shared_ptr<FullScreenAd> ad) {
            self->UpdateAdStatus(true);
            // Has to come before the move below: a moved-from shared_ptr is empty, so *ad would
            // then dereference null.
            self->RegisterEventHandlers(*ad);
            self->_rewardedAd = std::move(ad);
        });
}

void RewardedAdController::ShowRewardedAd(std::function<void(bool)> onRewarded) {
    _onRewarded = std::move(onRewarded);  // replaces an unanswered request
    // Two cases answer false: no ad is stored, or the stored one cannot be shown now. The request
    // is saved first so that SendRewardStatus finds it.
    if (!_rewardedAd || !_rewardedAd->CanShowAd()) {
        SendRewardStatus(false);
        return;
    }
    Ref<RewardedAdController> self(this);
    _rewardedAd->Show([self](const Reward& reward) {
        if (!self) return;
        self->SendRewardStatus(true);
        Log::Info(fmt::format("Rewarded ad rewarded the user. Type: {0}, amount: {1}.", reward.type,
                              InvariantText::Double(reward.amount)));
    });
}

void RewardedAdController::SendRewardStatus(bool rewarded) {
    // Cleared before the call: a callback that asks for another video keeps its new request.
    auto callback = std::exchange(_onRewarded, nullptr);
    // Empty when no request is pending, so a second report for the same request ends here without
    // a call.
    if (callback) callback(rewarded);
}

// The handlers that touch the controller test self first, so an event that arrives once the
// reference is empty only writes its log line.
void RewardedAdController::RegisterEventHandlers(FullScreenAd& ad) {
    Ref<RewardedAdController> self(this);
    ad.OnRevenue = [self](const AdEarning& v) {
        if (self) self->UpdateAdStatus(false);
        Log::Info(fmt::format("Rewarded ad paid {0} {1}.", v.value, v.currencyCode));
    };
    ad.OnSeen = [] { Log::Info("Rewarded ad recorded an impression."); };
    ad.OnTapped = [self] {
        if (self) self->UpdateAdStatus(false);
        Log::Info("Rewarded ad was clicked.");
    };
    ad.OnTakeoverOpened = [self] {
        if (self) self->UpdateAdStatus(false);
        Log::Info("Rewarded ad full screen content opened.");
    };
    ad.OnTakeoverClosed = [self] {
        Log::Info("Rewarded ad full screen content closed.");
        if (!self) return;
        self->UpdateAdStatus(false);
        self->LoadRewardedAd();
    };
    ad.OnTakeoverFailed = [self](const AdError& error) {
        if (self) {
            self->UpdateAdStatus(false);
            self->LoadRewardedAd();
            // No reward can follow a video that never opened, so the pending request gets its
            // false here.
            self->SendRewardStatus(false);
        }
        Log::Error("Rewarded ad failed to open full screen content with error : " +
                   error.GetMessage());
    };
}

namespace {
// "LoadRewardedAd" is also the name handed to _rewardedRetryAttempt in the header, so a rename has
// to change both strings.
[[maybe_unused]] const bool kRegistered =
    Reflect<RewardedAdController>("RewardedAdController")
        .Field("adUnitId", &RewardedAdController::adUnitId)
        .Field("toggle", &RewardedAdController::toggle)
        .Field("isRewardedLoaded", &RewardedAdController::isRewardedLoaded)
        .Field("_rewardedRetryAttempt", &RewardedAdController::_rewardedRetryAttempt)
        .Method("InitializeRewardedAds", &RewardedAdController::InitializeRewardedAds)
        .Method("UpdateAdStatus", &RewardedAdController::UpdateAdStatus)
        .Method("LoadRewardedAd", &RewardedAdController::LoadRewardedAd)
        .Method("SendRewardStatus", &RewardedAdController::SendRewardStatus)
        .Register();
}  // namespace

}  // namespace bt
