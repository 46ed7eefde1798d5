// The power bar: the tent shape of the factor along the bar, a sweep that lasts its time at
// any frame rate, the opponent's random draw, the shown numbers, and the sweep time from the
// accuracy stat.

#include <cmath>

#include "fight/FightFixture.h"

namespace bt::test {
namespace {

// Drives the power bar by hand-stepped time and reads back the arrow, the factor, the shown number
// and the permission to slap. SetUp puts the power, accuracy and slap controllers on one fighter
// and links the first two to the bar; the slap controller is passed in by the calls that grow the
// bar or draw for the opponent. The end points stand at x = -1 and 1, so a sweep covers two units
// and the arrow's x tells how far it has come. Parameterized subclasses reuse this setup for the
// sample points and the frame times.
class AccuracyBarControllerTest : public FightWorldTest {
  protected:
    void SetUp() override {
        FightWorldTest::SetUp();
        // The 41 is the damage that the factor multiplies. Being odd, it shows the rounding: half
        // of it is 20.5, and the bar shows 20.
        SetStats(41, 100, 30, 100, 0);
        fighter = world.CreateObject("Fighter");
        power = fighter->AttachComponent<CharacterSlapPowerController>();
        power->isPlayerStats = true;
        accuracy = fighter->AttachComponent<CharacterSlapAccuracyController>();
        accuracy->isPlayerStats = true;
        // The ends of the sweep time's range: no accuracy gives 1 s, full accuracy 3 s. The stats
        // above leave accuracy at 0, so sweeps here last 1 s.
        accuracy->minimumAccuracyTime = 1;
        accuracy->maximumAccuracyTime = 3;
        slap = fighter->AttachComponent<CharacterSlapController>();
        SceneObject* barObject = world.CreateObject("Bar");
        barObject->transform().relativeScale = {2, 1, 1};  // the full size it wakes with
        bar = barObject->AttachComponent<AccuracyBarController>();
        bar->characterSlapPowerController = power;
        bar->characterSlapAccuracyController = accuracy;
        bar->hitPowerText = world.CreateObject("BarText")->AttachComponent<Text>();
        bar->leftPoint = world.CreateObject("Left");
        bar->rightPoint = world.CreateObject("Right");
        bar->leftPoint->transform().SetPosition({-1, 0, 0});
        bar->rightPoint->transform().SetPosition({1, 0, 0});
        bar->arrow = world.CreateObject("Arrow");
        Step();
    }
    float ArrowX() const { return bar->arrow->transform().position().x; }

    SceneObject* fighter = nullptr;
    CharacterSlapPowerController* power = nullptr;
    CharacterSlapAccuracyController* accuracy = nullptr;
    CharacterSlapController* slap = nullptr;
    AccuracyBarController* bar = nullptr;
};

struct SampleCase {
    const char* name;
    // p is the place along the bar and the rest is what SampleAt should return. Power climbs from
    // 0.5 at the ends to 1 in the middle, and animation stretches that to 0 to 1: at p = 0.25
    // power is 0.75 and animation (0.75 - 0.5) / 0.5 = 0.5.
    float p, power, animation, arrow;
};

void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.name;
}

class AccuracyBarSampleTest : public AccuracyBarControllerTest,
                              public ::testing::WithParamInterface<SampleCase> {};

TEST_P(AccuracyBarSampleTest, FactorDependsOnlyOnWhereTheArrowStands) {
    const SampleCase& c = GetParam();
    const auto s = bar->SampleAt(c.p);
    EXPECT_NEAR(s.power, c.power, 1e-5f);
    EXPECT_NEAR(s.animation, c.animation, 1e-5f);
    EXPECT_NEAR(s.arrow, c.arrow, 1e-5f);
}

// The last two cases lie beyond the ends, as when a frame steps too far: the arrow is held at 0 or
// 1 and power does not fall below 0.5.
INSTANTIATE_TEST_SUITE_P(Tent, AccuracyBarSampleTest,
                         ::testing::Values(SampleCase{"LeftEnd", 0, 0.5f, 0, 0},
                                           SampleCase{"Quarter", 0.25f, 0.75f, 0.5f, 0.25f},
                                           SampleCase{"Middle", 0.5f, 1, 1, 0.5f},
                                           SampleCase{"ThreeQuarters", 0.75f, 0.75f, 0.5f, 0.75f},
                                           SampleCase{"RightEnd", 1, 0.5f, 0, 1},
                                           SampleCase{"OvershotRight", 1.04f, 0.5f, 0, 1},
                                           SampleCase{"OvershotLeft", -0.04f, 0.5f, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The time runs linearly from 1 to 3 s, so 0.5 gives 1 + 0.5 * 2 = 2. The percentage is written
// directly, past the stats, and 1.5 counts as 1.
TEST_F(AccuracyBarControllerTest, SweepTimeFollowsAccuracy) {
    EXPECT_FLOAT_EQ(accuracy->CurrentAccuracy(), 1);  // accuracy 0
    accuracy->_currentAccuracyPercent = 1;
    EXPECT_FLOAT_EQ(accuracy->CurrentAccuracy(), 3);
    accuracy->_currentAccuracyPercent = 1.5f;  // clamped
    EXPECT_FLOAT_EQ(accuracy->CurrentAccuracy(), 3);
    accuracy->_currentAccuracyPercent = 0.5f;
    EXPECT_FLOAT_EQ(accuracy->CurrentAccuracy(), 2);
}

// One sweep from end to end takes the sweep time whatever the frame time.
class AccuracyBarFrameRateTest : public AccuracyBarControllerTest,
                                 public ::testing::WithParamInterface<float> {};

TEST_P(AccuracyBarFrameRateTest, SweepLastsItsTimeAtAnyFrameRate) {
    const float dt = GetParam();
    bar->StartAnimation();
    double t = 0;
    // Stops just short of 1 to allow for float rounding; the 3 s limit ends the loop if the arrow
    // never arrives, and the check on t then fails.
    while (ArrowX() < 0.9999f && t < 3) {
        Step(1, dt);
        t += dt;
    }
    // 0.025 s of wait, then one sweep of 1 s; frames land within a frame of it.
    EXPECT_NEAR(t, 1.025, dt + 1e-4);
    Step(3, dt);
    EXPECT_LT(ArrowX(), 1.0f);  // on its way back
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, AccuracyBarFrameRateTest,
                         ::testing::Values(1 / 30.0f, 1 / 60.0f, 1 / 144.0f), [](const auto& info) {
                             // Adding 0.5 rounds to the nearest whole rate, since 1 / (1 / 144) in
                             // floats may land just under 144 and the cast would cut it to 143.
                             return "Fps" + std::to_string(static_cast<int>(1 / info.param + 0.5f));
                         });

TEST_F(AccuracyBarControllerTest, StopShowsTheDamageAndHidesTheBarLater) {
    bar->StartAnimation();
    Run(0.5);  // halfway: the middle
    EXPECT_EQ(bar->hitPowerText->text, "41");
    bar->StopAnimation();
    // Read after the stop, because the number shown must come from the same factor that stays
    // frozen, rounded down.
    const float frozen = bar->currentTForPower;
    EXPECT_EQ(bar->hitPowerText->text, std::to_string(static_cast<int>(std::floor(41 * frozen))));
    Run(1);
    EXPECT_EQ(bar->currentTForPower, frozen);
    EXPECT_TRUE(bar->sceneObject().liveSelf());
    // 3.75 s after the stop the bar has shrunk to nothing and switched itself off; at 1 s it was
    // still live.
    Run(2.75);
    EXPECT_FALSE(bar->sceneObject().liveSelf());
    EXPECT_FLOAT_EQ(bar->transform().relativeScale.x, 0);
}

TEST_F(AccuracyBarControllerTest, ReleaseAtTheEndsGivesHalfPower) {
    // Sets the factor of either end directly, without running a sweep; stopping works from this
    // value alone.
    bar->currentTForPower = 0.5f;
    bar->StopAnimation();
    EXPECT_EQ(bar->hitPowerText->text, "20");  // floor(41 / 2)
}

TEST_F(AccuracyBarControllerTest, RestartingRunsFromTheLeftEndAfterAShortWait) {
    bar->StartAnimation();
    Run(0.5);
    EXPECT_GT(ArrowX(), -0.5f);
    bar->StartAnimation();
    EXPECT_GT(ArrowX(), -0.5f);  // nothing moves for 0.025 s
    // The first frame outlasts the 0.025 s wait and the second moves the arrow. Even if all 0.04 s
    // counted as sweep, it would have gone 0.08 units, to -0.92.
    Step(1, 0.03f);
    Step(1, 0.01f);
    EXPECT_LT(ArrowX(), -0.9f);
}

// Growing starts from zero at once, and the slap stays barred until the bar is back at its waking
// size of 2, somewhere between 0.375 and 0.625 s.
TEST_F(AccuracyBarControllerTest, GrowingRestoresTheFullSizeThenAllowsTheSlap) {
    bar->ScaleUp(slap);
    EXPECT_FLOAT_EQ(bar->transform().relativeScale.x, 0);
    Run(0.375);
    EXPECT_FALSE(slap->allowSlap);
    Run(0.25);
    EXPECT_TRUE(slap->allowSlap);
    EXPECT_FLOAT_EQ(bar->transform().relativeScale.x, 2);

    // The first growth left this true, so it must be cleared for the delayed one to prove
    // anything.
    slap->allowSlap = false;
    bar->ScaleUpWithDelay(slap);
    Run(2.875);
    EXPECT_FLOAT_EQ(bar->transform().relativeScale.x, 0);  // hidden through the delay
    // 3.375 s in, the slap is still barred, and by 3.625 s it is allowed: the same growth as
    // before, 3 s later.
    Run(0.5);
    EXPECT_FALSE(slap->allowSlap);
    Run(0.25);
    EXPECT_TRUE(slap->allowSlap);
}

TEST_F(AccuracyBarControllerTest, OpponentsDrawNeverFallsInTheGap) {
    int weak = 0;
    for (int i = 0; i < 2000; ++i) {
        // Cleared for each draw, so the assertion shows that this very call allowed the slap.
        slap->allowSlap = false;
        bar->SetRandomValue(slap);
        ASSERT_TRUE(slap->allowSlap);
        const float f = bar->currentTForPower;
        ASSERT_TRUE((f >= 0.65f && f <= 0.745f) || (f >= 0.925f && f <= 1.0f)) << f;
        EXPECT_FLOAT_EQ(bar->currentTForAnimation, (f - 0.5f) / 0.5f);
        // 0.8 lies in the gap between the two bands, so it parts weak draws from strong ones
        // without a borderline case.
        weak += f < 0.8f;
    }
    // About 400 of the 2000 draws should be weak. The tolerance of 0.04 is 80 draws, over four
    // standard deviations of about 18, so chance alone rarely fails this.
    EXPECT_NEAR(weak / 2000.0, 0.2, 0.04);
    // The opponent's bar shows the full 41, not the damage after the drawn factor, which at 0.65
    // would be 26.
    EXPECT_EQ(bar->hitPowerText->text, "41");
}

}  // namespace
}  // namespace bt::test
