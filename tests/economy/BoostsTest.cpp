// The two rewarded boosts: visibility, countdown, fills and surviving a restart.

#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "economy/RvsController.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace bt::test {
namespace {

class BoostsTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        rvs = Build(world);
    }
    // Takes the world as a parameter because the restart test builds the same controller in two
    // worlds of its own, not in the fixture's.
    RvsController* Build(World& w) {
        auto* c = w.CreateObject("Boosts")->AttachComponent<RvsController>();
        c->autoTapButton = w.CreateObject("AutoTap")->AttachComponent<Button>();
        c->autoTapButtonOverlay = w.CreateObject("AutoTapOverlay");
        c->autoTapButtonOverlayImage = w.CreateObject("AutoTapFill")->AttachComponent<Image>();
        c->incomeX2Button = w.CreateObject("IncomeX2")->AttachComponent<Button>();
        c->incomeX2ButtonOverlay = w.CreateObject("IncomeX2Overlay");
        c->incomeX2ButtonOverlayImage = w.CreateObject("IncomeX2Fill")->AttachComponent<Image>();
        return c;
    }
    RvsController* rvs = nullptr;
};

TEST_F(BoostsTest, ButtonsHiddenUntilTheFightTutorialIsDone) {
    // A running boost must not reveal its button either: only the tutorial flag does.
    RvsController::SetAutoTapTimer(30);
    Step();
    EXPECT_FALSE(rvs->autoTapButton->sceneObject().liveSelf());
    EXPECT_FALSE(rvs->incomeX2Button->sceneObject().liveSelf());
    SaveStore::SetInt("IsRaceTutorialCompleted", 1);
    Step();
    EXPECT_TRUE(rvs->autoTapButton->sceneObject().liveSelf());
    EXPECT_TRUE(rvs->incomeX2Button->sceneObject().liveSelf());
}

TEST_F(BoostsTest, CountsDownWithOverlayAndFill) {
    SaveStore::SetInt("IsRaceTutorialCompleted", 1);
    RvsController::SetIncomeX2Timer(60);
    Step(240);  // 30 s
    EXPECT_FLOAT_EQ(RvsController::IncomeX2Timer(), 30);
    EXPECT_TRUE(rvs->incomeX2ButtonOverlay->liveSelf());
    // 240 frames of 0.125 s take 30 s off the 60, so half of the fill is left.
    EXPECT_FLOAT_EQ(rvs->incomeX2ButtonOverlayImage->fillAmount, 0.5f);
    EXPECT_FALSE(rvs->incomeX2Button->interactable);  // no new boost while one runs
    EXPECT_FALSE(rvs->autoTapButtonOverlay->liveSelf());
    Step(240);
    // The frame that uses up the last second may leave the timer at or below zero; one frame later
    // it must read exactly 0.
    EXPECT_LE(RvsController::IncomeX2Timer(), 0);
    EXPECT_FALSE(rvs->incomeX2ButtonOverlay->liveSelf());
    EXPECT_FLOAT_EQ(rvs->incomeX2ButtonOverlayImage->fillAmount, 0);
    Step();
    EXPECT_EQ(RvsController::IncomeX2Timer(), 0);
}

TEST_F(BoostsTest, BothTogetherGiveFourTimesTheBaseRate) {
    IdleMoneyGenerator::SetMinimumRevenue(10);
    RvsController::SetAutoTapTimer(60);
    RvsController::SetIncomeX2Timer(60);
    Step();
    // Auto tap holds the intensity at 1, which makes the base rate 10 * (1 + 1) = 20, and the
    // income boost doubles that to 40.
    EXPECT_DOUBLE_EQ(income->currentRevenue, 40);
}

TEST_F(BoostsTest, ABoostCutOffByQuittingResumesWithItsSecondsLeft) {
    // Declared outside both worlds because it has to outlive the first one and carry the saved
    // timer into the second.
    auto store = PrefsStore::InMemory();
    {
        World first;
        first.SetStore(store.get());
        Build(first);
        // The static timer calls work on the current world, so this frame must come before the
        // timer is set; it also costs the boost none of its 60 s.
        first.Step(kFrame);  // makes it the current world
        RvsController::SetAutoTapTimer(60);
        for (int i = 0; i < 160; ++i) first.Step(kFrame);  // 20 s
    }
    World second;
    second.SetStore(store.get());
    second.MakeCurrent();
    // Read before any controller exists in the second world, so the 40 s come from the store
    // alone: 60 less the 160 frames of 0.125 s.
    EXPECT_FLOAT_EQ(RvsController::AutoTapTimer(), 40);
    Build(second);
    for (int i = 0; i < 8; ++i) second.Step(kFrame);
    // Eight more frames are one second, so the countdown goes on from 40 and does not start again
    // at 60.
    EXPECT_FLOAT_EQ(RvsController::AutoTapTimer(), 39);
}

}  // namespace
}  // namespace bt::test
