// The match scene's frame: payouts of the claims, the video claim and the video retry on the
// simulated advertising client, the cooldown restart and the way out of the scene.

#include <gtest/gtest.h>

#include "fight/FightStatsSettingController.h"
#include "fight/LevelManager.h"
#include "fight/RaceManager.h"
#include "foundation/Utilities.h"
#include "match/LevelCompleteFinalMomentumUIController.h"
#include "match/LevelFailUIController.h"
#include "match/RaceManagerInRaceModule.h"
#include "platform/services/Clock.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "services/BootRig.h"

namespace bt::test {
namespace {

// A match scene on top of the boot rig's ad facade, with rewarded videos ready.
struct MatchRig : BootRig {
    // The services come first because the claims need a ready video. The saved race count and the
    // references are set before the first step, which the match components use to start up.
    MatchRig() {
        SaveStore::SetInt("IsRaceTutorialCompleted", 1);
        StartAndLoad();
        // A fixed clock makes the stored cooldown time exactly comparable.
        Clock::SetFixed(*DateTime::FromParts(2026, 1, 1, 12, 0, 0));
        SaveStore::SetInt("NumberOfRacesUserHasCompleted", 3);
        levels = world.CreateObject("Levels")->AttachComponent<LevelManager>();
        // This scene and the match scene below do not exist, so an attempt to load either one
        // leaves its name in the world's last scene error.
        levels->sceneName = "NoMergeSceneForTests";
        flow = world.CreateObject("Flow")->AttachComponent<RaceManagerInRaceModule>();
        flow->levelManager = levels;
        flow->myName = "NoMatchSceneForTests";
        SceneObject* winObject = world.CreateObject("Win");
        // The win window stays off so that its needle does not move until a test switches it on.
        winObject->SetLive(false);
        win = winObject->AttachComponent<LevelCompleteFinalMomentumUIController>();
        win->ranges = {{0, 0.5f}, {0.5f, 1}};
        win->xMultiplierValue = {2, 4};
        flow->finalMomentumUIController = win;
        SceneObject* loseObject = world.CreateObject("Lose");
        lose = loseObject->AttachComponent<LevelFailUIController>();
        lose->raceManager = flow;
        lose->extraHealth25 = 1.25f;
        lose->retryButton =
            world.CreateObject("Retry", &loseObject->transform())->AttachComponent<Button>();
        Step();
        // The clock moves on after the match has started, so a cooldown stamped with the start
        // time would differ from the time the tests expect.
        Clock::SetFixed(
            *DateTime::FromParts(2026, 1, 1, 12, 3, 0));  // the fight took three minutes
    }
    // The clock setting is global and would otherwise stay fixed for the tests that run
    // afterwards.
    ~MatchRig() { Clock::UseRealTime(); }
    MatchRig(const MatchRig&) = delete;
    MatchRig& operator=(const MatchRig&) = delete;

    // A failed load that names the merge scene is the proof that the match was left.
    [[nodiscard]] bool LeftForMerge() const {
        return world.lastSceneError().find("NoMergeSceneForTests") != std::string::npos;
    }

    LevelManager* levels = nullptr;
    RaceManagerInRaceModule* flow = nullptr;
    LevelCompleteFinalMomentumUIController* win = nullptr;
    LevelFailUIController* lose = nullptr;
};

TEST(RaceManagerInRaceModule, PlainClaimsStoreThePayoutRestartTheCooldownAndLeave) {
    struct Case {
        bool isWin;
        double price, payout;
    };
    // A win pays 3.5 times the price: 50 gives 175 and 1234.5 gives 4320.75. A loss pays 0.35
    // times the price, with the factor held as a float.
    for (const Case& c : {Case{true, 50, 175}, Case{false, 50, 50 * static_cast<double>(0.35f)},
                          Case{true, 1234.5, 4320.75}}) {
        // A new rig for each case gives it a flow that has not been claimed yet.
        MatchRig rig;
        SCOPED_TRACE(c.isWin);
        Utilities::SetDouble("InitialPriceBuyPart", c.price);
        // The saved count is 3, and the flow holds one less.
        EXPECT_EQ(rig.flow->_NumberOfRacesUserHasCompleted, 2);
        rig.flow->OnClickRaceIsCompletedButton(c.isWin);
        EXPECT_DOUBLE_EQ(RaceManagerInRaceModule::DollarGainedFromRace(), c.payout);
        EXPECT_TRUE(RaceManagerInRaceModule::IsRaceCompletedForDollarGainedFromRace());
        EXPECT_EQ(RaceManager::CoolDownTimer(), Clock::Now().FormatGeneral());
        rig.Step();
        EXPECT_TRUE(rig.LeftForMerge());
    }
    // The float 0.35 is slightly below 0.35, so the loss pays a little under 17.5. This comparison
    // allows a few rounding units and would not accept 17.5 itself.
    EXPECT_DOUBLE_EQ(50 * static_cast<double>(0.35f), 17.499999701976776);
}

TEST(RaceManagerInRaceModule, VideoClaimPaysTheFrozenMultiplier) {
    MatchRig rig;
    rig.win->sceneObject().SetLive(true);
    rig.Step();
    // 0.8 lies in the second range, 0.5 to 1, which pays 4. The step after it makes the window
    // look the multiplier up again.
    rig.win->currentValue = 0.8f;
    rig.Step();
    ASSERT_FLOAT_EQ(rig.win->multiplierValue, 4);
    rig.flow->OnClickRaceIsCompletedButtonWithRV();
    EXPECT_TRUE(rig.win->stop);
    const float frozen = rig.win->currentValue;
    // One second in, the video is still playing: the needle must stand still and nothing may be
    // marked as paid yet.
    rig.Run(1);
    EXPECT_EQ(rig.win->currentValue, frozen);
    EXPECT_FALSE(RaceManagerInRaceModule::IsRaceCompletedForDollarGainedFromRace());
    rig.Run(5);  // the video earns after 3 s and closes
    // The base win reward of 50 * 3.5 = 175 is multiplied by the frozen 4, giving 700.
    EXPECT_DOUBLE_EQ(RaceManagerInRaceModule::DollarGainedFromRace(), 50 * 3.5 * 4);
    EXPECT_TRUE(RaceManagerInRaceModule::IsRaceCompletedForDollarGainedFromRace());
    EXPECT_TRUE(rig.LeftForMerge());
}

// A refused video costs the player the multiplier but not the reward: the claim pays 50 * 3.5 =
// 175 and still leaves the match.
TEST(RaceManagerInRaceModule, VideoClaimNotEarnedStillPaysTheBaseReward) {
    MatchRig rig;
    rig.client().SetNextRewardedOutcome(RewardedOutcome::Refuse);
    rig.flow->OnClickRaceIsCompletedButtonWithRV();
    rig.Run(1);
    EXPECT_DOUBLE_EQ(RaceManagerInRaceModule::DollarGainedFromRace(), 175);
    EXPECT_TRUE(rig.LeftForMerge());
}

TEST(RaceManagerInRaceModule, RetryGrowsHealthOnceAndReplaysTheSameMatch) {
    MatchRig rig;
    // 121 is chosen because 1.25 * 121 = 151.25 is not whole, which shows that the new health is
    // rounded down.
    FightStatsSettingController::SetPlayerHealthValue(121);
    FightStatsSettingController::SetAiHealthValue(140);
    LevelFailUIController::SetShowRetryButton(true);
    rig.Step();
    EXPECT_TRUE(rig.lose->retryButton->sceneObject().liveSelf());
    EXPECT_TRUE(rig.lose->retryButton->interactable);
    rig.lose->OnClickRetryBtn();
    // Six seconds are enough for the video, which earns after 3, and for the reload that follows.
    rig.Run(6);
    EXPECT_EQ(FightStatsSettingController::PlayerHealthValue(), 151);  // floor(1.25 * 121)
    EXPECT_EQ(FightStatsSettingController::AiHealthValue(), 140);
    // The race count stays at 3, so the replay counts as the same fight and not the next one.
    EXPECT_EQ(SaveStore::GetInt("NumberOfRacesUserHasCompleted", 0), 3);
    EXPECT_FALSE(LevelFailUIController::ShowRetryButton());
    // The level manager's target is changed from the merge scene to the flow's own scene, and that
    // is what makes the match load again.
    EXPECT_EQ(rig.levels->sceneName, "NoMatchSceneForTests");
    EXPECT_NE(rig.world.lastSceneError().find("NoMatchSceneForTests"), std::string::npos);
    EXPECT_EQ(RaceManager::CoolDownTimer(), Clock::Now().FormatGeneral());
    EXPECT_FALSE(RaceManagerInRaceModule::IsRaceCompletedForDollarGainedFromRace());
    // The button follows the saved retry flag on the next frame, so it takes one step to
    // disappear.
    rig.Step();
    EXPECT_FALSE(rig.lose->retryButton->sceneObject().liveSelf());  // once per accepted fight
}

// When the video is not earned, the health stays at 100 and the offer is not used up, so the
// player can still retry.
TEST(RaceManagerInRaceModule, RetryNotEarnedChangesNothing) {
    MatchRig rig;
    FightStatsSettingController::SetPlayerHealthValue(100);
    rig.client().SetNextRewardedOutcome(RewardedOutcome::Close);
    rig.lose->OnClickRetryBtn();
    rig.Run(6);
    EXPECT_EQ(FightStatsSettingController::PlayerHealthValue(), 100);
    EXPECT_TRUE(LevelFailUIController::ShowRetryButton());
}

}  // namespace
}  // namespace bt::test
