#pragma once
// A small merge-scene stand-in for the idle economy: wallet, tap meter, income generator and,
// when asked, a tutorial manager parked at a step. No board: the step gates read the tutorial.

#include <gtest/gtest.h>

#include <string>

#include "economy/ClickPerSecond.h"
#include "economy/IdleMoneyGenerator.h"
#include "economy/RewardedAdverts.h"
#include "foundation/CashManager.h"
#include "foundation/Utilities.h"
#include "platform/input/InputState.h"
#include "platform/runtime/World.h"
#include "platform/services/Random.h"
#include "platform/store/SaveStore.h"
#include "tutorial/TutorialManager.h"

namespace bt::test {

class EconomyTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.125f;  // exact in binary, so times add up exactly
    static constexpr int kCheckpoints = 8;

    void SetUp() override {
        Random::Reseed(3);
        cash = world.CreateObject("Cash")->AttachComponent<CashManager>();
        meter = world.CreateObject("Meter")->AttachComponent<ClickPerSecond>();
        meter->maxTaps = meter->maxTapsForCar = meter->maxTapsForEnvironment = 4;
        meter->tapsPerSecondRangeChangeSpeed = 100;  // follow the count at once
        meter->tapsPerSecondRangeChangeSpeedForCar = 100;
        meter->tapsPerSecondRangeChangeSpeedForEnvironment = 100;
        income = world.CreateObject("Income")->AttachComponent<IdleMoneyGenerator>();
    }

    // A tutorial with eight checkpoints, parked at `step`.
    TutorialManager* AddTutorial(int step, bool completed = false) {
        SaveStore::SetInt("CurrentStep", step);
        SaveStore::SetInt("IsTutorialCompleted", completed ? 1 : 0);
        // The remote steps played, so that a start parked on one does not pass it.
        SaveStore::SetInt("IsTapTapTutorialOn", 1);
        SaveStore::SetInt("IsIncomeTutorialOn", 1);
        auto* tutorial = world.CreateObject("Tutorial")->AttachComponent<TutorialManager>();
        for (int i = 0; i < kCheckpoints; ++i) {
            tutorial->allTutorialCheckPoints.emplace_back(
                world.CreateObject("Checkpoint" + std::to_string(i)));
            tutorial->allTutorialCheckPointsNames.push_back("Step" + std::to_string(i));
        }
        return tutorial;
    }

    AdController* AddRewardedAdverts() {
        ads = test::AddRewardedAdverts(world, [this] { Step(); });
        return ads;
    }
    void NextAdvert(RewardedOutcome outcome) { test::NextAdvert(world, outcome); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    // A press and, a frame later, the release that counts as the tap.
    void Tap() {
        InputState& input = world.Service<InputState>();
        input.QueuePointer(true, {10, 10});
        Step();
        input.QueuePointer(false, {10, 10});
        Step();
    }

    World world;
    CashManager* cash = nullptr;
    ClickPerSecond* meter = nullptr;
    IdleMoneyGenerator* income = nullptr;
    AdController* ads = nullptr;
};

}  // namespace bt::test
