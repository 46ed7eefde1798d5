// The world's scheduler: routines resume at their own point of the frame and stop with their
// object; timed calls run in game time, in the order they fell due, and die with their object.

#include <gtest/gtest.h>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Its routines log what they reach, some with the frame number, so a test can read off when a wait
// ended.
class Runner : public Component {
  public:
    std::vector<std::string> log;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }

    // The seconds are taken by value, so they live in the coroutine's own frame and stay valid
    // across the suspension.
    Routine Waits(float seconds) {
        log.push_back("begin@" + std::to_string(Time::frameCount()));
        co_await WaitSeconds(seconds);
        log.push_back("end@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        co_await NextFrame();
        log.push_back("child");
    }
    // Awaiting Child suspends this routine until Child has finished, so "child" has to come before
    // "parent" in the log.
    Routine Parent() {
        co_await Child();
        log.push_back("parent");
        co_await WaitRealSeconds(0.05f);
        log.push_back("real");
    }
    // Has no end of its own, so the routine count can drop to zero only if something outside stops
    // it.
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
};

[[maybe_unused]] const bool kRegistered = Reflect<Runner>("Runner").Register();

// Logs every per-frame hook, so that a routine's resumption shows where in the frame it falls.
class Phases : public Component {
  public:
    std::vector<std::string> log;
    // Read by the last wait of EveryWait; the test sets it between two frames.
    bool ready = false;
    void FixedUpdate() override { log.emplace_back("fixed"); }
    void Update() override { log.emplace_back("update"); }
    void AfterUpdate() override { log.emplace_back("after"); }

    // Passes through four kinds of wait in turn. Each entry lands among the hook entries of its
    // frame, which shows where that wait resumes.
    Routine EveryWait() {
        co_await NextFixedStep();
        log.emplace_back("r.step");
        co_await NextFrame();
        log.emplace_back("r.frame");
        co_await EndOfFrame();
        log.emplace_back("r.end");
        co_await WaitUntil([this] { return ready; });
        log.emplace_back("r.until");
    }
    // Starts Inner with StartRoutine instead of awaiting it, so this routine goes on as soon as
    // Inner reaches its first wait.
    Routine Outer() {
        co_await NextFrame();
        log.push_back("outer@" + std::to_string(Time::frameCount()));
        StartRoutine(Inner());
        log.push_back("outer.after@" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        log.push_back("inner@" + std::to_string(Time::frameCount()));
        co_await WaitSeconds(0);  // already due, yet the pass that started it is not its own
        log.push_back("inner.resumed@" + std::to_string(Time::frameCount()));
    }
};

struct Case {
    float clockRate;
    float seconds;
    int expectedEndFrame;  // -1: never
};

// GoogleTest finds this overload by argument lookup and uses it to describe a failing parameter.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.seconds << " s at time scale " << c.clockRate;
}

class RoutineClockRateTest : public ::testing::TestWithParam<Case> {};

TEST_P(RoutineClockRateTest, WaitSecondsCountsGameTime) {
    World world;
    world.time().clockRate = GetParam().clockRate;
    auto* r = world.CreateObject("R")->AttachComponent<Runner>();
    world.Step(0.1f);  // frame 1 starts it
    // The routine runs at once up to its first wait, so it logs "begin@1" although frame 1 is
    // already over. At full speed 0.5 s then takes five frames of 0.1 s and ends in frame 6.
    r->StartRoutine(r->Waits(GetParam().seconds));
    // Thirty frames go far past the latest expected end, frame 11, so a wait that should never
    // finish gets ample time to do so by mistake.
    for (int i = 0; i < 30; ++i) world.Step(0.1f);
    std::vector<std::string> expected{"begin@1"};
    if (GetParam().expectedEndFrame >= 0)
        expected.push_back("end@" + std::to_string(GetParam().expectedEndFrame));
    EXPECT_EQ(r->log, expected);
}

// 0.5 s at half speed takes 1 s: ten frames of 0.1 s after frame 1.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineClockRateTest,
                         ::testing::Values(Case{1.0f, 0.5f, 6}, Case{0.5f, 0.5f, 11},
                                           Case{0.0f, 0.5f, -1}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Routine, ChildRunsToTheEndBeforeItsParentGoesOnAndRealTimeIgnoresTheScale) {
    World world;
    // Game time stands still, so a WaitRealSeconds that counted game time would never finish.
    // Waits for a frame still go on.
    world.time().clockRate = 0;
    auto* r = world.CreateObject("R")->AttachComponent<Runner>();
    // Parent enters Child at once and Child waits for a frame. The first step resumes Child, and
    // Parent follows one step later.
    r->StartRoutine(r->Parent());
    world.Step(0.02f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child"}));
    world.Step(0.02f);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child", "parent"}));
    // The real wait of 0.05 s begins in the second frame. Two more frames give 0.04 s, which is
    // too short; the third gives 0.06 s.
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
    EXPECT_EQ(r->log.back(), "real");
    EXPECT_EQ(world.scheduler().RoutineCount(), 0);
}

TEST(Routine, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    World world;
    SceneObject* o = world.CreateObject("R");
    auto* r = o->AttachComponent<Runner>();
    r->StartRoutine(r->Forever());
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_EQ(r->log.size(), 2u);
    o->SetLive(false);
    // The routine is gone as soon as the object stops being live, before another frame runs.
    EXPECT_EQ(world.scheduler().RoutineCount(), 0);
    o->SetLive(true);
    // A fresh routine is needed, since the first was stopped and Destroy would otherwise have
    // nothing to end.
    r->StartRoutine(r->Forever());
    world.Destroy(o);
    // Destruction takes effect at the end of the frame, so the count is read after a step.
    world.Step(0.02f);
    EXPECT_EQ(world.scheduler().RoutineCount(), 0);
}

TEST(Routine, EachWaitResumesAtItsOwnPointOfTheFrame) {
    World world;
    auto* p = world.CreateObject("P")->AttachComponent<Phases>();
    world.Step(0.02f);  // one fixed step a frame
    // Drops the hooks of the first frame, so that the log begins with the frame in which the
    // routine first resumes.
    p->log.clear();
    p->StartRoutine(p->EveryWait());
    // The first frame covers the fixed step, the second the frame wait and the end of the frame,
    // and the third finds the condition still false.
    for (int i = 0; i < 3; ++i) world.Step(0.02f);
    p->ready = true;
    world.Step(0.02f);
    EXPECT_EQ(p->log, (std::vector<std::string>{
                          "fixed", "r.step", "update", "after",            // a fixed step
                          "fixed", "update", "r.frame", "after", "r.end",  // frame, its end
                          "fixed", "update", "after",                      // condition false
                          "fixed", "update", "r.until", "after"}));        // condition true
    EXPECT_EQ(world.scheduler().RoutineCount(), 0);
}

TEST(Routine, ARoutineStartedByARoutineWaitsForTheNextPass) {
    World world;
    auto* p = world.CreateObject("P")->AttachComponent<Phases>();
    world.Step(0.02f);
    p->log.clear();
    p->StartRoutine(p->Outer());
    world.Step(0.02f);
    world.Step(0.02f);
    auto routineLines = p->log;
    // Routine entries carry a frame number after '@' and hook entries do not, so this leaves the
    // routine entries alone.
    std::erase_if(routineLines,
                  [](const std::string& line) { return line.find('@') == line.npos; });
    // Outer starts after frame 1 and resumes in frame 2. Inner logs its first entry inside
    // StartRoutine, before Outer continues, and its wait of zero seconds ends in frame 3.
    EXPECT_EQ(routineLines,
              (std::vector<std::string>{"outer@2", "inner@2", "outer.after@2", "inner.resumed@3"}));
    EXPECT_EQ(world.scheduler().RoutineCount(), 0);
}

TEST(Routine, FixedStepsFollowGameTimeAtTheFixedRate) {
    World world;
    auto* r = world.CreateObject("R")->AttachComponent<Runner>();
    for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
    EXPECT_EQ(r->fixedSteps, 50);  // one second at 0.02 s
}

// Writes what ran to a list outside itself, which outlives a destroyed caller.
class Caller : public Component {
  public:
    // Set by the test before any call falls due, because every method writes through it.
    std::vector<std::string>* out = nullptr;
    Caller* peer = nullptr;
    // What First does to the peer while the peer's own call is due in the same frame.
    enum class Act { Nothing, CancelPeer, DestroyPeer } act = Act::Nothing;
    void Ping() { out->emplace_back("ping"); }
    void First() {
        out->emplace_back("first");
        if (act == Act::CancelPeer) peer->CancelCalls("Second");
        // The peer object itself lasts until the end of the frame, yet its due call must already
        // be dropped.
        if (act == Act::DestroyPeer) world().Destroy(peer);
    }
    void Second() { out->emplace_back("second"); }
};

// Timed calls are scheduled and cancelled by method name, so each method has to be registered
// under the name the tests pass.
[[maybe_unused]] const bool kCallerRegistered = Reflect<Caller>("Caller")
                                                    .Method("Ping", &Caller::Ping)
                                                    .Method("First", &Caller::First)
                                                    .Method("Second", &Caller::Second)
                                                    .Register();

TEST(TimedCall, RunsInGameTimeAndDiesWithItsObject) {
    World world;
    std::vector<std::string> ran;
    SceneObject* o = world.CreateObject("Timer");
    auto* c = o->AttachComponent<Caller>();
    c->out = &ran;
    c->CallLater("Ping", 0.05f);
    // Four frames of 0.01 s leave the call 0.01 s short of its 0.05 s; the fifth runs it.
    for (int i = 0; i < 4; ++i) world.Step(0.01f);
    EXPECT_TRUE(c->HasPendingCall("Ping"));
    world.Step(0.01f);
    EXPECT_FALSE(c->HasPendingCall("Ping"));
    EXPECT_EQ(ran, (std::vector<std::string>{"ping"}));

    world.time().clockRate = 0;
    c->CallLater("Ping", 0.01f);
    for (int i = 0; i < 10; ++i) world.Step(0.01f);
    EXPECT_TRUE(c->HasPendingCall("Ping")) << "game time stands still at time scale 0";
    // The object goes while its call is still pending. The clock then runs again for longer than
    // the remaining 0.01 s, so a call that had outlived its object would add a second "ping".
    world.Destroy(o);
    world.Step(0.01f);
    world.time().clockRate = 1;
    world.Step(0.05f);
    EXPECT_EQ(ran, (std::vector<std::string>{"ping"}));
}

// Two calls fall due in the same frame; the first one acts on the second before its turn.
struct SameFrameCase {
    const char* name;
    Caller::Act act;
    bool repeating;
    std::vector<std::string> expected;
};

void PrintTo(const SameFrameCase& c, std::ostream* os) {
    *os << c.name;
}

class TimedCallSameFrameTest : public ::testing::TestWithParam<SameFrameCase> {};

TEST_P(TimedCallSameFrameTest, ACallCancelledOrDestroyedByAnEarlierOneDoesNotRun) {
    World world;
    std::vector<std::string> ran;
    auto* first = world.CreateObject("First")->AttachComponent<Caller>();
    auto* second = world.CreateObject("Second")->AttachComponent<Caller>();
    // One shared list shows the order between the two components.
    first->out = second->out = &ran;
    first->peer = second;
    first->act = GetParam().act;
    // Scheduled ahead of the peer's call with the same delay, so it takes its turn first when both
    // fall due.
    first->CallLater("First", 0.05f);
    if (GetParam().repeating)
        second->CallEvery("Second", 0.05f, 0.05f);
    else
        second->CallLater("Second", 0.05f);
    // Five frames of 0.01 s bring both calls due in the fifth.
    for (int i = 0; i < 5; ++i) world.Step(0.01f);
    EXPECT_EQ(ran, GetParam().expected);
    if (GetParam().act == Caller::Act::CancelPeer) {
        EXPECT_FALSE(second->HasPendingCall());
    }
    // Another 0.1 s covers two more periods of the repeating call, so one that was merely skipped
    // once would be caught.
    for (int i = 0; i < 10; ++i) world.Step(0.01f);
    EXPECT_EQ(ran, GetParam().expected) << "nothing runs later";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimedCallSameFrameTest,
    ::testing::Values(SameFrameCase{"Untouched", Caller::Act::Nothing, false, {"first", "second"}},
                      SameFrameCase{"CancelledOnce", Caller::Act::CancelPeer, false, {"first"}},
                      SameFrameCase{"CancelledRepeating", Caller::Act::CancelPeer, true, {"first"}},
                      SameFrameCase{"Destroyed", Caller::Act::DestroyPeer, false, {"first"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimedCall, ARepeatingCallKeepsItsRateAndStopsWhenCancelled) {
    World world;
    std::vector<std::string> ran;
    auto* c = world.CreateObject("Timer")->AttachComponent<Caller>();
    c->out = &ran;
    world.time().clockRate = 0.5f;
    // At half speed a 0.1 s frame adds 0.05 s of game time, so the call runs every second frame:
    // five times in ten frames.
    c->CallEvery("Ping", 0.1f, 0.1f);
    for (int i = 0; i < 10; ++i) world.Step(0.1f);  // 0.5 s of game time
    EXPECT_EQ(ran.size(), 5u);
    // Without a name this cancels every pending call of the component.
    c->CancelCalls();
    EXPECT_FALSE(c->HasPendingCall());
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_EQ(ran.size(), 5u);
}

}  // namespace
}  // namespace bt
