// Routines resume at their own point of the frame and stop with their object.

#include <gtest/gtest.h>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

class Runner : public Component {
  public:
    std::vector<std::string> log;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }

    // Logs the frame number on both sides of the wait, so a test can read from the log how many
    // frames it took.
    Routine Waits(float seconds) {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitSeconds(seconds);
        log.push_back("end@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        co_await NextFrame();
        log.push_back("child");
    }
    Routine Parent() {
        // The parent does not go on in the pass in which the child ends, but one frame later, as
        // the test with the stopped clock shows.
        co_await Child();
        log.push_back("parent");
        co_await WaitRealSeconds(0.05f);
        log.push_back("real");
    }
    // Never ends by itself, so a routine count of zero proves that something else stopped it.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
};

[[maybe_unused]] const bool kRegistered = Reflect<Runner>("Runner").Register();

struct Case {
    float timeScale;
    float seconds;
    int expectedEndFrame;  // -1: never
};

class RoutineTimeScaleTest : public ::testing::TestWithParam<Case> {};

TEST_P(RoutineTimeScaleTest, WaitSecondsCountsGameTime) {
    World world;
    world.time().timeScale = GetParam().timeScale;
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    world.Step(0.1f);  // frame 1 starts it
    r->StartRoutine(r->Waits(GetParam().seconds));
    for (int i = 0; i < 30; ++i) world.Step(0.1f);
    // The routine runs up to its first wait inside StartRoutine, so "begin" carries frame 1
    // although the next Step has not come yet.
    std::vector<std::string> expected{"begin@1"};
    // At time scale 0 no game time passes, so the thirty frames must leave "begin" as the only
    // line. At full speed 0.5 s takes five frames of 0.1 s, so the end falls in frame 6.
    if (GetParam().expectedEndFrame >= 0)
        expected.push_back("end@" + std::to_string(GetParam().expectedEndFrame));
    EXPECT_EQ(r->log, expected);
}

// 0.5 s at half speed takes 1 s: ten frames of 0.1 s after frame 1.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScaleTest,
                         ::testing::Values(Case{1.0f, 0.5f, 6}, Case{0.5f, 0.5f, 11},
                                           Case{0.0f, 0.5f, -1}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Routine, ChildRunsToTheEndBeforeItsParentGoesOnAndRealTimeIgnoresTheScale) {
    World world;
    world.time().timeScale = 0;
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    r->StartRoutine(r->Parent());
    world.Step(0.02f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child"}));
    world.Step(0.02f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child", "parent"}));
    // The real-time wait is 0.05 s. Two frames of 0.02 s give 0.04 s, which is too little, and the
    // third reaches 0.06 s.
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
    EXPECT_EQ(r->log.back(), "real");
    EXPECT_EQ(world.RoutineCount(), 0);
}

TEST(Routine, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    World world;
    GameObject* o = world.CreateObject("R");
    auto* r = o->AddComponent<Runner>();
    r->StartRoutine(r->Forever());
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(r->log.size(), 2u);
    o->SetActive(false);
    // The count drops as soon as the object is deactivated, with no Step in between.
    EXPECT_EQ(world.RoutineCount(), 0);
    o->SetActive(true);
    r->StartRoutine(r->Forever());
    // Destroy is only queued here, so the count is checked after the Step that carries it out.
    world.Destroy(o);
    world.Step(0.02f);
    EXPECT_EQ(world.RoutineCount(), 0);
}

TEST(Routine, FixedStepsFollowGameTimeAtTheFixedRate) {
    World world;
    auto* r = world.CreateObject("R")->AddComponent<Runner>();
    // The frames are shorter than the 0.02 s fixed step, so some of them run none: sixty frames
    // make one second, and 1 / 0.02 is 50.
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
    EXPECT_EQ(r->fixedSteps, 50);  // one second at 0.02 s
}

}  // namespace
}  // namespace bt
