// The tutorial's step machine and its companion that switches interface parts.

#include <gtest/gtest.h>

#include "economy/ClickPerSecond.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"
#include "services/FBAnalytics.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialOnEnableAndDisable.h"

namespace bt {
namespace {

class TutorialTest : public ::testing::Test {
  protected:
    // Steps run from 0 to 8; a current step equal to this count means the sequence is over.
    static constexpr int kCheckpoints = 9;

    void SetUp() override {
        AnalyticsClient::ClearStateFolder();
        AnalyticsClient::SetReadiness(Readiness::UnavailableOther);  // events only
        world.CreateObject("Analytics")->AttachComponent<FBAnalytics>();
        meter = world.CreateObject("Meter")->AttachComponent<ClickPerSecond>();
        meter->tapsPerSecondRangeChangeSpeed = 3;
        SceneObject* o = world.CreateObject("Tutorial");
        raceButton = world.CreateObject("RaceButton");
        racePointer = world.CreateObject("RacePointer");
        for (int i = 0; i < kCheckpoints; ++i) {
            checkpoints.push_back(world.CreateObject("Checkpoint" + std::to_string(i)));
        }
        // The fields are filled after the component is attached but before the first frame, so
        // each test must call Step() before it relies on the checkpoint shown at the start.
        tutorial = o->AttachComponent<TutorialManager>();
        tutorial->raceButton = raceButton;
        tutorial->raceTutorial = racePointer;
        for (int i = 0; i < kCheckpoints; ++i) {
            // Checkpoints and names are matched by index, so the two lists have to grow together.
            tutorial->allTutorialCheckPoints.emplace_back(checkpoints[static_cast<size_t>(i)]);
            tutorial->allTutorialCheckPointsNames.push_back("Step" + std::to_string(i));
        }
        tutorial->raceTutorialPointName = "Fight1";
    }
    // Readiness is static and would otherwise carry over into later tests of the same process.
    void TearDown() override { AnalyticsClient::SetReadiness(Readiness::Available); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.02f);
    }
    // Gives the index of the one live checkpoint, -1 when none is live and -2 when several are. A
    // comparison with an index therefore also proves that the other checkpoints are off.
    int Shown() const {
        int shown = -1, count = 0;
        for (size_t i = 0; i < checkpoints.size(); ++i) {
            if (checkpoints[i]->liveSelf()) {
                shown = static_cast<int>(i);
                ++count;
            }
        }
        return count > 1 ? -2 : shown;
    }
    // Keeps the order of the records, so the tests compare the sequence of events as well as their
    // names.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& r : world.Service<AnalyticsClient>().Records()) {
            if (r.kind == "event") out.push_back(r.name);
        }
        return out;
    }

    // Declared before the World, so it is built first and destroyed last, and still captures while
    // the World is torn down.
    LogCapture log;
    World world;
    TutorialManager* tutorial = nullptr;
    ClickPerSecond* meter = nullptr;
    SceneObject* raceButton = nullptr;
    SceneObject* racePointer = nullptr;
    std::vector<SceneObject*> checkpoints;
};

TEST_F(TutorialTest, FreshGameShowsCheckpointZeroOnlyAndNoFightButton) {
    Step();
    EXPECT_EQ(Shown(), 0);
    EXPECT_FALSE(raceButton->liveSelf());
    EXPECT_FALSE(racePointer->liveSelf());
}

TEST_F(TutorialTest, StepOneWithBothSwitchesOffJumpsToFour) {
    Step();
    tutorial->TutorialIsCompleted(0);
    // With the tap and income switches off, steps 2 and 3 are passed in the same call, and neither
    // leaves an event.
    tutorial->TutorialIsCompleted(1);
    EXPECT_EQ(TutorialManager::CurrentStep(), 4);
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"TutorialCompleted_Step0", "TutorialCompleted_Step1"}));
    EXPECT_TRUE(log.Contains("Skip RemoteTapTapTutorial"));
}

TEST_F(TutorialTest, StepOneBurstsTheIntensitiesAndRestoresTheSpeedASecondLater) {
    Step();
    TutorialManager::SetCurrentStep(1);
    tutorial->TutorialIsCompleted(1);
    EXPECT_FLOAT_EQ(ClickPerSecond::TapsPerSecondRange, 1);
    EXPECT_FLOAT_EQ(ClickPerSecond::TapsPerSecondRangeForCar, 0.5f);
    EXPECT_FLOAT_EQ(meter->tapsPerSecondRangeChangeSpeed, 0.2f);
    // 45 frames are 0.9 s and the next 10 make 1.1 s, so the one-second restore falls between the
    // two checks, clear of rounding at the boundary. The 3 it returns to is the speed given in
    // SetUp.
    Step(45);
    EXPECT_FLOAT_EQ(meter->tapsPerSecondRangeChangeSpeed, 0.2f);
    Step(10);
    EXPECT_FLOAT_EQ(meter->tapsPerSecondRangeChangeSpeed, 3);
}

TEST_F(TutorialTest, SwitchesOnPlayTheTapAndIncomeSteps) {
    FBAnalytics::SetIsTapTapTutorialOn(true);
    FBAnalytics::SetIsIncomeTutorialOn(true);
    TutorialManager::SetCurrentStep(1);
    Step();
    tutorial->TutorialIsCompleted(1);
    EXPECT_EQ(Shown(), 2);
    tutorial->TutorialIsCompleted(2);
    EXPECT_EQ(Shown(), 3);
}

TEST_F(TutorialTest, OnlySwitchedOffIncomeSkipsStepThreeWithoutALogLine) {
    FBAnalytics::SetIsTapTapTutorialOn(true);
    TutorialManager::SetCurrentStep(2);
    Step();
    tutorial->TutorialIsCompleted(2);
    // The income switch was never turned on, so completing step 2 passes step 3 as well.
    EXPECT_EQ(TutorialManager::CurrentStep(), 4);
    EXPECT_FALSE(log.Contains("Skip RemoteTapTapTutorial"));
    EXPECT_EQ(Events(), std::vector<std::string>{"TutorialCompleted_Step2"});  // no event for 3
}

TEST_F(TutorialTest, ReportForAnotherStepChangesNothing) {
    TutorialManager::SetCurrentStep(5);
    Step();
    // One report is ahead of the current step and one behind it; only a report for exactly step 5
    // would count.
    tutorial->TutorialIsCompleted(6);
    tutorial->TutorialIsCompleted(4);
    EXPECT_EQ(TutorialManager::CurrentStep(), 5);
    EXPECT_EQ(Shown(), 5);
    EXPECT_TRUE(Events().empty());
}

TEST_F(TutorialTest, LastCheckpointCompletesTheSequence) {
    TutorialManager::SetCurrentStep(kCheckpoints - 1);
    Step();
    tutorial->TutorialIsCompleted(kCheckpoints - 1);
    EXPECT_TRUE(TutorialManager::IsTutorialCompleted());
    EXPECT_EQ(Shown(), -1);
}

TEST_F(TutorialTest, FightTutorialStartsOnceAndCompletesOnce) {
    TutorialManager::SetCurrentStep(kCheckpoints);
    TutorialManager::SetIsTutorialCompleted(true);
    Step();
    tutorial->ShowRaceTutorial();
    EXPECT_EQ(TutorialManager::CurrentStep(), 0);
    EXPECT_TRUE(raceButton->liveSelf());
    EXPECT_TRUE(racePointer->liveSelf());
    EXPECT_EQ(Shown(), -1);  // the sequence stays completed
    // Step 3 is just a mark: a second call that started the tutorial again would put it back to 0.
    // The 2 set further down does the same for a second completion, which would write 9.
    TutorialManager::SetCurrentStep(3);
    tutorial->ShowRaceTutorial();
    EXPECT_EQ(TutorialManager::CurrentStep(), 3);  // a second call leaves the step alone

    tutorial->OnRaceTutorialCompleted();
    EXPECT_EQ(TutorialManager::CurrentStep(), kCheckpoints);
    EXPECT_FALSE(racePointer->liveSelf());
    EXPECT_TRUE(raceButton->liveSelf());
    TutorialManager::SetCurrentStep(2);
    tutorial->OnRaceTutorialCompleted();
    EXPECT_EQ(TutorialManager::CurrentStep(), 2);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"TutorialStart_Fight1", "TutorialCompleted_Fight1"}));
}

// What a start finds at the saved step: a step whose action is done completes (with its event),
// a step the switches or the spent free upgrade took away is passed (without one).
struct ResumeCase {
    const char* name;
    int step;
    // The test saves treadMillFitted as part index 0, or -1 for none, and freeUpgradeSpent as a
    // FreeRevenueBoostAllowed of 0.
    bool tapOn, incomeOn, treadMillFitted, freeUpgradeSpent;
    // Expected both as the current step and as the only live checkpoint.
    int shown;
    std::vector<std::string> events;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const ResumeCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialResumeStepTest : public TutorialTest,
                               public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(TutorialResumeStepTest, AStartShowsOnlyAStepThatCanBeFinished) {
    const ResumeCase& c = GetParam();
    FBAnalytics::SetIsTapTapTutorialOn(c.tapOn);
    FBAnalytics::SetIsIncomeTutorialOn(c.incomeOn);
    SaveStore::SetInt("PlayerTreadMillsPartToIndex", c.treadMillFitted ? 0 : -1);
    SaveStore::SetInt("FreeRevenueBoostAllowed", c.freeUpgradeSpent ? 0 : 1);
    TutorialManager::SetCurrentStep(c.step);
    // The start takes place in this frame, so everything it is to find must be saved above.
    Step();
    EXPECT_EQ(TutorialManager::CurrentStep(), c.shown);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Events(), c.events);
}

// The longest path is TreadMillFittedCompletesStepOne: step 1 is already done and completes with
// its event, step 2 is switched off, step 3 is on but its upgrade is spent, so the start lands on
// 4 with a single event. Names become test name suffixes, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Starts, TutorialResumeStepTest,
    ::testing::Values(
        ResumeCase{"IncomeStepStaysWithItsUpgrade", 3, true, true, true, false, 3, {}},
        ResumeCase{
            "IncomeStepBoughtCompletes", 3, true, true, true, true, 4, {"TutorialCompleted_Step3"}},
        ResumeCase{"IncomeStepSwitchedOffIsPassed", 3, true, false, true, false, 4, {}},
        ResumeCase{"TapStepSwitchedOffIsPassed", 2, false, true, true, false, 3, {}},
        ResumeCase{"TapStepOffAndUpgradeSpentPassBoth", 2, false, true, true, true, 4, {}},
        ResumeCase{"TreadMillFittedCompletesStepOne",
                   1,
                   false,
                   true,
                   true,
                   true,
                   4,
                   {"TutorialCompleted_Step1"}},
        ResumeCase{"StepOneWaitsForItsTreadMill", 1, false, true, false, true, 1, {}},
        ResumeCase{"OtherStepsStay", 5, false, false, true, true, 5, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same rule as at a start, but reached by completing step 2 while the game runs: the switch
// for step 3 is on, yet there is nothing left to buy.
TEST_F(TutorialTest, AnIncomeStepWithoutItsUpgradeIsPassedOnTheWay) {
    FBAnalytics::SetIsTapTapTutorialOn(true);
    FBAnalytics::SetIsIncomeTutorialOn(true);
    SaveStore::SetInt("FreeRevenueBoostAllowed", 0);  // spent while the step was off
    TutorialManager::SetCurrentStep(2);
    Step();
    tutorial->TutorialIsCompleted(2);
    EXPECT_EQ(TutorialManager::CurrentStep(), 4);
    EXPECT_EQ(Shown(), 4);
}

TEST_F(TutorialTest, MissingNameIsReportedNotRead) {
    // Leaves names for steps 0 and 1 only, so index 4 lies past the end. The step must still
    // advance, with a log line in place of the name.
    tutorial->allTutorialCheckPointsNames.resize(2);
    TutorialManager::SetCurrentStep(4);
    Step();
    tutorial->TutorialIsCompleted(4);
    EXPECT_EQ(TutorialManager::CurrentStep(), 5);
    EXPECT_TRUE(log.Contains("no analytics name for step 4"));
}

TEST(TutorialOnEnableAndDisable, HidesWhileShownAndRestoresOnlyWhenAsked) {
    for (bool turnOnAfter : {false, true}) {
        World world;
        SceneObject* off = world.CreateObject("Off");
        SceneObject* on = world.CreateObject("On");
        on->SetLive(false);
        SceneObject* checkpoint = world.CreateObject("Checkpoint");
        // Kept off while the component is wired, so that its lists are complete when the
        // checkpoint first goes live.
        checkpoint->SetLive(false);
        auto* c = checkpoint->AttachComponent<TutorialOnEnableAndDisable>();
        c->objectsToTurnOff.emplace_back(off);
        c->objectsToTurnOn.emplace_back(on);
        c->turnOnAfter = turnOnAfter;
        checkpoint->SetLive(true);
        EXPECT_FALSE(off->liveSelf());
        EXPECT_TRUE(on->liveSelf());
        checkpoint->SetLive(false);
        // The part that was turned on goes off again in both rounds; turnOnAfter decides only
        // about the part that was hidden.
        EXPECT_FALSE(on->liveSelf());
        EXPECT_EQ(off->liveSelf(), turnOnAfter);
    }
}

TEST(TutorialOnEnableAndDisable, TiedToAStepActsOnlyWhenThatStepIsPlayed) {
    // The income button hidden before the income step: only while that step is to come.
    for (bool incomeStepOn : {false, true}) {
        World world;
        SaveStore::SetInt("IsIncomeTutorialOn", incomeStepOn ? 1 : 0);
        SceneObject* button = world.CreateObject("IncomeButton");
        SceneObject* checkpoint = world.CreateObject("Checkpoint");
        checkpoint->SetLive(false);
        auto* c = checkpoint->AttachComponent<TutorialOnEnableAndDisable>();
        c->objectsToTurnOff.emplace_back(button);
        c->turnOnAfter = true;
        c->onlyIfStepPlayed = TutorialManager::kIncomeStep;
        checkpoint->SetLive(true);
        EXPECT_EQ(button->liveSelf(), !incomeStepOn);
        // A switch that changes while the checkpoint shows does not strand the button.
        SaveStore::SetInt("IsIncomeTutorialOn", incomeStepOn ? 0 : 1);
        checkpoint->SetLive(false);
        EXPECT_TRUE(button->liveSelf());
    }
}

}  // namespace
}  // namespace bt
