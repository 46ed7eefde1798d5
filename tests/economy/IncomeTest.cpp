// The tap meter and the passive income it drives.

#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "economy/RvsController.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Text.h"

namespace bt::test {
namespace {

using TapMeterTest = EconomyTest;

// A tap weighs one minus its age in seconds, so with frames of 0.125 s it fades from 1 to 0 over
// eight frames.
TEST_F(TapMeterTest, OneTapWeighsOneThenHalfThenNothing) {
    Step();
    InputState& input = world.Service<InputState>();
    input.QueuePointer(true, {10, 10});
    Step();
    input.QueuePointer(false, {10, 10});
    Step();  // the release frame records the tap at "now"
    EXPECT_FLOAT_EQ(meter->tapsPerSecond, 1);
    Step(4);  // 0.5 s later
    EXPECT_FLOAT_EQ(meter->tapsPerSecond, 0.5f);
    Step(4);  // 1 s later: expired and the slot freed
    EXPECT_FLOAT_EQ(meter->tapsPerSecond, 0);
    // The tap had taken slot 0, so getting 0 back shows that the slot was released and not just
    // weighed as nothing.
    EXPECT_EQ(meter->FindEmptyIndex(), 0);
}

TEST_F(TapMeterTest, PressWithoutReleaseIsNoTap) {
    world.Service<InputState>().QueuePointer(true, {10, 10});
    // The pointer stays down for both frames; the meter counts the release, not the press.
    Step(2);
    EXPECT_FLOAT_EQ(meter->tapsPerSecond, 0);
}

// More than ten taps alive at once append slots; once they expire, later bursts reuse every
// freed slot, so the list stays at the largest number of taps alive at one time.
TEST_F(TapMeterTest, FreedSlotsAreReusedSoTheListStopsGrowing) {
    Step();
    // Five bursts of fourteen make 70 taps in all, yet the list must end with 14 slots.
    for (int burst = 0; burst < 5; ++burst) {
        // Recorded between frames: one frame old when the next frame weighs them.
        for (int i = 0; i < 14; ++i) meter->RecordTap(Time::timeSinceLevelLoad());
        Step();
        EXPECT_NEAR(meter->tapsPerSecond, 14 * 0.875f, 1e-4) << "burst " << burst;
        // Together with the frame above this is 1.25 s, past the one second a tap lives, so the
        // next burst starts with every slot free.
        Step(9);  // all fourteen expire
        EXPECT_FLOAT_EQ(meter->tapsPerSecond, 0);
    }
    EXPECT_EQ(meter->_taps.size(), 14u);
    EXPECT_EQ(meter->FindEmptyIndex(), 0);
}

TEST_F(TapMeterTest, FindEmptyIndexLooksBeyondTheFirstTen) {
    meter->_taps.assign(12, 5.0f);
    // Slightly off the empty marker on purpose: the search has to accept a value close to it, not
    // only an exact match.
    meter->_taps[11] = ClickPerSecond::kEmptySlot + 0.005f;
    EXPECT_EQ(meter->FindEmptyIndex(), 11);
    meter->_taps[11] = 5;
    // With all twelve slots taken the search reports -1.
    EXPECT_EQ(meter->FindEmptyIndex(), -1);
}

// Two taps, each one frame old, weigh 2 * 0.875 = 1.75 together. Against the general maximum of 4
// that aims at 0.4375, against the car's 1.5 it passes 1 and is clamped there. The car's speed of
// 100 allows 12.5 per frame, so it arrives at once, while the general value gets only 0.1 closer.
TEST_F(TapMeterTest, IntensitiesFollowTheirOwnMaximaAndSpeeds) {
    meter->maxTapsForCar = 1.5f;
    meter->maxTapsForEnvironment = 0;             // a zero maximum aims at 0
    meter->tapsPerSecondRangeChangeSpeed = 0.8f;  // 0.1 per frame
    Step();
    for (int i = 0; i < 2; ++i) meter->RecordTap(Time::timeSinceLevelLoad());
    Step();
    EXPECT_FLOAT_EQ(ClickPerSecond::TapsPerSecondRange, 0.1f);  // heads for 0.44, capped by speed
    EXPECT_FLOAT_EQ(ClickPerSecond::TapsPerSecondRangeForCar, 1);
    EXPECT_FLOAT_EQ(ClickPerSecond::TapsPerSecondRangeForEnvironment, 0);
}

TEST_F(TapMeterTest, TapsAreNotRecordedWhileTheMeterIdles) {
    AddTutorial(1);
    Step();
    // Set to full by hand so that the check below can see it fall; at 12.5 per frame it reaches 0
    // within the two frames of the tap.
    ClickPerSecond::TapsPerSecondRange = 1;
    Tap();
    EXPECT_FLOAT_EQ(meter->tapsPerSecond, 0);
    EXPECT_EQ(meter->FindEmptyIndex(), 0);
    EXPECT_FLOAT_EQ(ClickPerSecond::TapsPerSecondRange, 0);  // idling runs everything down
}

TEST_F(TapMeterTest, AutoTapHoldsAllThreeAtOne) {
    // No tap is made in this test, so the timer alone has to lift the three values.
    SaveStore::SetFloat("AutoTapTimer", 30);
    Step();
    EXPECT_FLOAT_EQ(ClickPerSecond::TapsPerSecondRange, 1);
    EXPECT_FLOAT_EQ(ClickPerSecond::TapsPerSecondRangeForCar, 1);
    EXPECT_FLOAT_EQ(ClickPerSecond::TapsPerSecondRangeForEnvironment, 1);
}

TEST_F(TapMeterTest, TapStepCompletesTheTimerAfterATap) {
    SaveStore::SetInt("IsTapTapTutorialOn", 1);
    SaveStore::SetInt("IsIncomeTutorialOn", 1);
    TutorialManager* tutorial = AddTutorial(2);
    Step();
    Tap();
    // The tap only starts the timer, so the step must not have moved yet.
    EXPECT_EQ(TutorialManager::CurrentStep(), 2);
    // Eight frames are exactly that second.
    Step(8);  // TapTapTutorialTimer defaults to 1 s
    EXPECT_EQ(TutorialManager::CurrentStep(), 3);
    (void)tutorial;
}

// --- income

using IncomeTest = EconomyTest;

// The expected rate is 10 * (1 + intensity), doubled while incomeX2 has seconds left.
struct IncomeCase {
    const char* name;
    float intensity;
    float incomeX2;
    double perSecond;  // with a base rate of 10
};

// GoogleTest finds this overload by argument lookup and prints the name in failure messages;
// without it a case would show as raw bytes.
void PrintTo(const IncomeCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the existing fixture through WithParamInterface; TestWithParam would bring
// in a second Test base.
class IncomeRateTest : public EconomyTest, public ::testing::WithParamInterface<IncomeCase> {};

TEST_P(IncomeRateTest, BaseRateTimesOnePlusIntensity) {
    IdleMoneyGenerator::SetMinimumRevenue(10);
    SaveStore::SetFloat("IncomeX2Timer", GetParam().incomeX2);
    // The intensity is produced by auto tap, so a case can only ask for 0 or 1; a fraction would
    // run as 0.
    if (GetParam().intensity >= 1) SaveStore::SetFloat("AutoTapTimer", 30);
    Step();
    EXPECT_DOUBLE_EQ(income->currentRevenue, GetParam().perSecond);
}

INSTANTIATE_TEST_SUITE_P(Rates, IncomeRateTest,
                         ::testing::Values(IncomeCase{"NoTaps", 0, 0, 10},
                                           IncomeCase{"FullTaps", 1, 0, 20},
                                           IncomeCase{"Double", 0, 30, 20},
                                           IncomeCase{"DoubleAndAutoTap", 1, 30, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IncomeTest, IncomeTextShowsTheRate) {
    auto* label = world.CreateObject("Rate")->AttachComponent<Text>();
    income->currentRevenueText = label;
    Step();
    // Nobody taps and no base rate is set, so the text shows the starting rate of 5.
    EXPECT_EQ(label->text, Utilities::CashFormatter(5, true, "F2") + " / s");
}

struct GateCase {
    int step;
    bool paid;
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << "step " << c.step;
}

class IncomeGateTest : public EconomyTest, public ::testing::WithParamInterface<GateCase> {};

// From step 8 on the tutorial is also stored as completed.
TEST_P(IncomeGateTest, PaidOnlyAtStepTwoAndFromEightOn) {
    AddTutorial(GetParam().step, GetParam().step >= 8);
    // Zeroed before the first frame, so whatever the wallet holds afterwards is income from the
    // eight frames.
    cash->SetCurrentCash(0);
    Step(8);  // one second at 5 per second
    if (GetParam().paid)
        EXPECT_NEAR(cash->CurrentCash(), 5, 1e-9);
    else
        EXPECT_EQ(cash->CurrentCash(), 0);
}

// The unpaid steps include both neighbours of step 2 and the last one before 8, so a gate that is
// off by one fails.
INSTANTIATE_TEST_SUITE_P(Steps, IncomeGateTest,
                         ::testing::Values(GateCase{0, false}, GateCase{1, false},
                                           GateCase{2, true}, GateCase{3, false},
                                           GateCase{7, false}, GateCase{8, true}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step); });

TEST_F(IncomeTest, FreeUpgradeIsExactlyTenAndPaidOnesGrowByTheFraction) {
    // Any start other than 10 would do: it shows that the free upgrade sets the rate and does not
    // add to it.
    IdleMoneyGenerator::SetMinimumRevenue(37);
    income->UpdateRevenueGeneration(true);
    EXPECT_EQ(IdleMoneyGenerator::MinimumRevenue(), 10);
    // Equal bounds leave the random fraction no room, so the paid upgrade gives 10 * 1.25 = 12.5.
    income->revenueIncreaseRateMinimum = income->revenueIncreaseRateMaximum = 0.25f;
    income->UpdateRevenueGeneration(false);
    EXPECT_DOUBLE_EQ(IdleMoneyGenerator::MinimumRevenue(), 12.5);
}

TEST_F(IncomeTest, FightPayoutIsShownAndCreditedOnceAfterOneSecond) {
    auto* label = world.CreateObject("Gained")->AttachComponent<Text>();
    income->dollarGainedFromRaceText = label;
    // Amount and flag are both stored before the first frame, so the generator finds the payout
    // waiting when it starts.
    IdleMoneyGenerator::SetDollarGainedFromRace(175);
    IdleMoneyGenerator::SetIsRaceCompletedForDollarGainedFromRace(true);
    AddTutorial(1);  // no income, so the balance shows only the payout
    cash->SetCurrentCash(0);
    Step(7);  // 0.875 s
    EXPECT_EQ(cash->CurrentCash(), 0);
    // Now at 1.125 s, just past the one-second delay.
    Step(2);
    EXPECT_EQ(cash->CurrentCash(), 175);
    EXPECT_EQ(label->text, Utilities::CashFormatter(175, true, "F2") + "+");
    EXPECT_FALSE(IdleMoneyGenerator::IsRaceCompletedForDollarGainedFromRace());
    // The flag was cleared with the payment, so this call credits nothing and hides the label.
    income->ShowDollarGainedFromRaceText();  // a second call finds nothing waiting
    EXPECT_EQ(cash->CurrentCash(), 175);
    EXPECT_FALSE(label->sceneObject().liveSelf());
}

}  // namespace
}  // namespace bt::test
