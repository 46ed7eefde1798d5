// The ad facade: the boot hand-over to the merge scene and the rules of the reward callback.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/store/SaveStore.h"
#include "services/BootRig.h"
#include "tutorial/TutorialManager.h"

namespace bt::test {
namespace {

// Drives the ad facade through a BootRig, a headless world on a simulated advertising client, and
// measures delays in game time. The boot tests choose when the client reports, where an empty
// delay means never, then call CustomInitialized and step until the facade's flags change. Most
// reward tests start from RewardRig, which has already loaded the formats; they pick the next
// outcome before calling ShowRewardedAd, then step the world so that an answer due later can
// arrive.
AdsSettings WithInit(std::optional<double> delay) {
    AdsSettings s;
    s.init = delay ? AdsInitMode::Ok : AdsInitMode::Never;
    if (delay) s.initDelay = *delay;
    return s;
}

// --- boot hand-over

TEST(AdFacadeBoot, MergeSceneLoadsTwoSecondsAfterTheClientReports) {
    BootRig rig(WithInit(1.0));
    double start = rig.Now();
    rig.initializer->CustomInitialized();
    double initAt = rig.RunUntil([&] { return rig.ads->isInitialized; });
    double loadAt = rig.RunUntil([&] { return rig.ads->isMergeSceneLoaded; });
    EXPECT_NEAR(initAt - start, 1.0, 0.03);
    EXPECT_NEAR(loadAt - start, 3.0, 0.03);  // not 4: the fallback was cancelled
    EXPECT_TRUE(rig.log.Contains("Initialized "));
}

// With no report at all the scene still loads, but that must not count as initialization: one
// second after the fallback, and for the rest of the run, the facade stays uninitialized and
// offers no rewarded ad.
TEST(AdFacadeBoot, FallbackLoadsAfterFourSecondsWhenTheClientNeverReports) {
    BootRig rig(WithInit(std::nullopt));
    double start = rig.Now();
    rig.initializer->CustomInitialized();
    double loadAt = rig.RunUntil([&] { return rig.ads->isMergeSceneLoaded; });
    EXPECT_NEAR(loadAt - start, 4.0, 0.03);
    rig.Run(5);
    EXPECT_FALSE(rig.ads->isInitialized);
    EXPECT_FALSE(rig.ads->IsRewardedAdAvailable());
}

// The fallback loads the scene at 4 s and the report comes at 6 s. A second load, two seconds
// after the report, would fall at 8 s, so the run goes on to 9 s to catch it.
TEST(AdFacadeBoot, LateReportStartsTheFormatsWithoutASecondLoad) {
    BootRig rig(WithInit(6.0));
    int loads = 0;
    rig.world.AddSceneLoadedListener([&](const std::string&) { ++loads; });
    rig.initializer->CustomInitialized();
    rig.Run(5);
    EXPECT_TRUE(rig.ads->isMergeSceneLoaded);
    EXPECT_TRUE(rig.TimesOf("Loading the rewarded ad.").empty());
    rig.Run(4);
    EXPECT_TRUE(rig.ads->isInitialized);
    EXPECT_EQ(rig.TimesOf("Loading the rewarded ad.").size(), 1u);
    EXPECT_LE(loads, 1);  // the test scene file does not exist; at most the one attempt
}

// --- availability and the reward callback

struct RewardRig : BootRig {
    // Holds one entry per callback call, so its size shows a double answer and an empty list shows
    // that no answer came.
    std::vector<bool> answers;
    std::function<void(bool)> Recorder() {
        return [this](bool v) { answers.push_back(v); };
    }
    // Marks the tutorial as done so that it blocks nothing by default; a test that wants it
    // pending sets the value back to 0 after construction.
    explicit RewardRig(AdsSettings s = {}) : BootRig(s) {
        SaveStore::SetInt("IsRaceTutorialCompleted", 1);
        StartAndLoad();
    }
};

TEST(AdFacadeReward, DroppedWhileTheFightTutorialIsPending) {
    RewardRig rig;
    SaveStore::SetInt("IsRaceTutorialCompleted", 0);
    rig.world.CreateObject("Tutorial")->AttachComponent<TutorialManager>();
    // Proves that an ad is ready, so the refusal below can only come from the pending tutorial.
    // The request is then dropped without even a false.
    ASSERT_TRUE(rig.rewarded->isRewardedLoaded);
    EXPECT_FALSE(rig.ads->IsRewardedAdAvailable());
    rig.ads->ShowRewardedAd(rig.Recorder());
    rig.Run(5);
    EXPECT_TRUE(rig.answers.empty());
    EXPECT_FALSE(rig.client().showingFullScreen());
}

// The same stored 0 as in the test above, but with no TutorialManager in the world the pending
// tutorial does not block the ad.
TEST(AdFacadeReward, WithoutATutorialManagerOnlyTheLoadedFlagCounts) {
    RewardRig rig;
    SaveStore::SetInt("IsRaceTutorialCompleted", 0);
    EXPECT_TRUE(rig.ads->IsRewardedAdAvailable());
}

TEST(AdFacadeReward, EarnedAnswersTrueOnceAndRestartsTheCountdownAtOnce) {
    RewardRig rig;
    SaveStore::SetFloat("RemoteInterstitialTimer", 30);
    // Starts far from the stored 30, so the check after the call cannot pass on a leftover value.
    rig.interstitial->interstitialTimer = 3;
    rig.ads->ShowRewardedAd(rig.Recorder());
    EXPECT_NEAR(rig.interstitial->interstitialTimer, 30, 0.05);  // before the outcome is known
    EXPECT_TRUE(rig.answers.empty());                            // nothing inside the call
    EXPECT_TRUE(rig.client().showingFullScreen());
    rig.Run(6);  // earn at the end of 3 s, then close and reload
    EXPECT_EQ(rig.answers, std::vector<bool>{true});
    EXPECT_FALSE(rig.client().showingFullScreen());
    EXPECT_TRUE(rig.log.Contains("Rewarded ad rewarded the user. Type: coins, amount: 1."));
}

TEST(AdFacadeReward, RefusedAnswersFalseInsideTheCall) {
    RewardRig rig;
    rig.client().SetNextRewardedOutcome(RewardedOutcome::Refuse);
    rig.ads->ShowRewardedAd(rig.Recorder());
    EXPECT_EQ(rig.answers, std::vector<bool>{false});
    // Gives a second, deferred answer time to show up; the count must stay at one.
    rig.Run(1);
    EXPECT_EQ(rig.answers.size(), 1u);
}

TEST(AdFacadeReward, FailedOpenAnswersFalseLaterAndReloads) {
    RewardRig rig;
    rig.client().SetNextRewardedOutcome(RewardedOutcome::FailOpen);
    rig.ads->ShowRewardedAd(rig.Recorder());
    EXPECT_TRUE(rig.answers.empty());
    // The failure arrives within two frames. The reload takes 0.5 s, so the loaded flag is still
    // down here and is up again only after the longer run below.
    rig.Step();
    rig.Step();
    EXPECT_EQ(rig.answers, std::vector<bool>{false});
    EXPECT_FALSE(rig.rewarded->isRewardedLoaded);
    rig.Run(1);
    EXPECT_TRUE(rig.rewarded->isRewardedLoaded);  // a new load started
    EXPECT_EQ(rig.answers.size(), 1u);
}

TEST(AdFacadeReward, ClosedEarlyAnswersNothingAndANewRequestReplacesIt) {
    RewardRig rig;
    rig.client().SetNextRewardedOutcome(RewardedOutcome::Close);
    rig.ads->ShowRewardedAd(rig.Recorder());
    // Long enough for the early close and the reload after it; the second request needs a loaded
    // ad.
    rig.Run(3);
    EXPECT_TRUE(rig.answers.empty());
    ASSERT_TRUE(rig.rewarded->isRewardedLoaded);
    std::vector<bool> second;
    rig.ads->ShowRewardedAd([&](bool v) { second.push_back(v); });
    rig.Run(5);
    EXPECT_TRUE(rig.answers.empty());  // the old request was replaced, never answered
    EXPECT_EQ(second, std::vector<bool>{true});
}

// Hiding is not remembered: a banner loaded after HideBanner is shown, whether the hide came
// before the first view existed or while one was on screen.
TEST(AdFacadeReward, HideBannerBeforeAnyViewDoesNothingAndALoadShowsItAgain) {
    BootRig rig;
    rig.ads->HideBanner();
    EXPECT_FALSE(rig.banner->IsBannerShowing());
    rig.StartAndLoad();
    rig.Run(1);
    EXPECT_TRUE(rig.banner->IsBannerShowing());
    rig.ads->HideBanner();
    EXPECT_FALSE(rig.banner->IsBannerShowing());
    EXPECT_FALSE(rig.banner->_bannerView->IsVisible());
    rig.banner->InitializeBannerAds();  // a reload, as the client's refresh does
    rig.Run(1);
    EXPECT_TRUE(rig.banner->IsBannerShowing());
}

}  // namespace
}  // namespace bt::test
