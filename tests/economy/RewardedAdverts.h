#pragma once
// The ad facade with one rewarded advert loaded, for the shop, the offline reward and the
// cells' advert paths. The simulated client's next show does what NextAdvert says: an earned
// advert answers true when it ends (3 s), a refused one false at once, a closed one never.

#include <gtest/gtest.h>

#include <functional>

#include "platform/ads/AdsClient.h"
#include "platform/runtime/World.h"
#include "platform/store/SaveStore.h"
#include "services/AdController.h"
#include "services/RewardedAdController.h"

namespace bt::test {

inline AdController* AddRewardedAdverts(World& world, const std::function<void()>& step) {
    AdsClient::SetDefaultSettings(AdsSettings{});
    SaveStore::SetInt("IsRaceTutorialCompleted", 1);  // adverts are offered from then on
    SceneObject* root = world.CreateObject("AdController");
    auto* ads = root->AttachComponent<AdController>();
    ads->aLRewarded =
        world.CreateObject("Rewarded", &root->transform())->AttachComponent<RewardedAdController>();
    ads->aLRewarded->InitializeRewardedAds();
    for (int i = 0; i < 200 && !ads->IsRewardedAdAvailable(); ++i) step();
    EXPECT_TRUE(ads->IsRewardedAdAvailable());
    return ads;
}

inline void NextAdvert(World& world, RewardedOutcome outcome) {
    world.Service<AdsClient>().SetNextRewardedOutcome(outcome);
}

}  // namespace bt::test
