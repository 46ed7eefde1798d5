// Tweens: easing ends, overshoot, loops, delays, time, and dying with their target.

#include <gtest/gtest.h>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace bt {
namespace {

// Drives tweens through World::Step with chosen time steps and checks the transform or colour they
// write, the state of their handle and their callbacks. A tween is made by a free function, shaped
// by chained calls and then advanced by the world, so nothing moves between steps unless Restart
// or a completing Kill is called. Many tests use one large step, which lets the expected value be
// worked out by hand.
constexpr float kDt = 1.0f / 60;

class EaseEndsTest : public ::testing::TestWithParam<int> {};

// The check at 0.999 catches a curve that reaches 1 only through a special case at the end and
// would visibly jump there.
TEST_P(EaseEndsTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    auto ease = static_cast<Ease>(GetParam());
    EXPECT_EQ(EvaluateEase(ease, 0), 0.0f);
    EXPECT_EQ(EvaluateEase(ease, 1), 1.0f);
    EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    EXPECT_NEAR(EvaluateEase(ease, 0.999f), 1.0f, 0.05f) << EaseName(ease);
}
// Range leaves out its end, so this covers the enum values 0 to 30. A new ease needs a higher end
// here.
INSTANTIATE_TEST_SUITE_P(All, EaseEndsTest, ::testing::Range(0, 31), [](const auto& info) {
    return std::string(EaseName(static_cast<Ease>(info.param)));
});

// By hand: OutQuad is 1 - 0.5 * 0.5 = 0.75 and InCubic is 0.5 cubed = 0.125. Name lookup ignores
// case and gives an empty result for an unknown name.
TEST(EaseTest, KnownValues) {
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EvaluateEase(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f), 0.0f);   // pulls back first
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    // Peak of out-back with s = 1.70158 is about 1.1
    float peak = 0;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, EvaluateEase(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.005f);
    EXPECT_EQ(EaseFromName("outback"), Ease::OutBack);
    EXPECT_FALSE(EaseFromName("Wobble"));
}

TEST(TweenTest, OutBackOvershootsAndEndsExactlyOnTarget) {
    World world;
    SceneObject* o = world.CreateObject("Part");
    o->transform().localPosition = {0.1f, 0.2f, 0.3f};
    const Vector3 target{1.7f, -2.3f, 0.9f};
    bool done = false;
    Tween t = TweenMove(o->transform(), target, 0.3f).Easing(Ease::OutBack).WhenDone([&] {
        done = true;
    });
    float maxX = 0;
    int frames = 0;
    while (t.IsActive() && frames < 100) {
        world.Step(kDt);
        maxX = std::max(maxX, o->transform().position().x);
        ++frames;
    }
    EXPECT_TRUE(done);
    // x travels 1.6 and the overshoot is about a tenth of that, so the peak lies near 1.86, well
    // above the 1.75 asked for.
    EXPECT_GT(maxX, target.x + 0.05f);
    EXPECT_EQ(o->transform().position(), target);  // exactly, not nearly
    // 0.3 seconds are 18 frames of 1/60; a nineteenth is allowed because the float sum may fall
    // just short.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 19);
}

TEST(TweenTest, IncrementalRotateLoopKeepsTurning) {
    World world;
    SceneObject* o = world.CreateObject("Part");
    Tween spin = TweenLocalRotate(o->transform(), {0, 180, 0}, 0.07f, TurnMode::AddOnOwnAxes)
                     .Easing(Ease::Linear)
                     .Repeat(-1, RepeatKind::Accumulate);
    world.Step(0.01f);  // frame 1: starts at frame start, reads start rotation
    // Each step turns 0.01 / 0.07 * 180, about 25.7 degrees. The angle is never wrapped, so a loop
    // that began again from the start rotation instead of adding its half turn would soon
    // disagree.
    float angle = 0.01f / 0.07f * 180;
    for (int i = 0; i < 200; ++i) {
        world.Step(0.01f);
        angle += 0.01f / 0.07f * 180;
        Quaternion expected = QuaternionFromEuler({0, angle, 0});
        // A quaternion and its negative are the same rotation, hence the absolute value.
        float dot = std::abs(glm::dot(o->transform().localRotation, expected));
        ASSERT_NEAR(dot, 1.0f, 1e-3f) << "frame " << i << " angle " << angle;
    }
    EXPECT_TRUE(spin.IsPlaying());
    // 201 steps of 0.01 seconds make 2.01 seconds, which is 28 full loops of 0.07.
    EXPECT_GT(spin.CompletedLoops(), 25);
    spin.Kill();
    EXPECT_FALSE(spin.IsActive());
    Quaternion held = o->transform().localRotation;
    world.Step(0.05f);
    EXPECT_EQ(o->transform().localRotation, held);
}

TEST(TweenTest, YoyoTwoLoopsGoesAndComesBack) {
    World world;
    SceneObject* o = world.CreateObject("Label");
    int completions = 0;
    Tween t = TweenScale(o->transform(), 0.24f, 0.2f).Repeat(2, RepeatKind::Yoyo).WhenDone([&] {
        ++completions;
    });
    // Lands on the turning point: the first loop is over, but WhenDone waits for the last one. The
    // way back ends on the captured scale of 1.
    world.Step(0.2f);
    EXPECT_EQ(o->transform().relativeScale, Vector3(0.24f));
    EXPECT_TRUE(t.IsActive());
    world.Step(0.1f);
    EXPECT_GT(o->transform().relativeScale.x, 0.24f);
    EXPECT_LT(o->transform().relativeScale.x, 1.0f);
    world.Step(0.1f);
    EXPECT_EQ(o->transform().relativeScale, Vector3(1));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenTest, DelayAndScaledTime) {
    World world;
    SceneObject* o = world.CreateObject("Hand");
    Tween t = TweenLocalMoveY(o->transform(), 10, 1).Delay(0.5f).Easing(Ease::Linear);
    world.Step(0.4f);
    EXPECT_EQ(o->transform().localPosition.y, 0);
    world.Step(0.6f);  // 0.1 s past the delay, then 0.5 s of tween
    EXPECT_NEAR(o->transform().localPosition.y, 5, 1e-4f);
    world.time().clockRate = 0;  // paused game: halts where it is
    world.Step(1);
    EXPECT_NEAR(o->transform().localPosition.y, 5, 1e-4f);
    world.time().clockRate = 1;
    // Half a second of tween is left after the pause, so this step runs past the end and the value
    // stops exactly at 10.
    world.Step(1);
    EXPECT_EQ(o->transform().localPosition.y, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST(TweenTest, UnscaledTweenRunsUnderClockRateZero) {
    World world;
    world.time().clockRate = 0;
    SceneObject* o = world.CreateObject("Menu");
    TweenScale(o->transform(), 2, 0.5f).SetUnscaled();
    world.Step(0.5f);
    EXPECT_EQ(o->transform().relativeScale, Vector3(2));
}

TEST(TweenTest, DiesSilentlyWithItsTarget) {
    World world;
    SceneObject* o = world.CreateObject("Part");
    bool completed = false;
    Tween t = TweenMove(o->transform(), {5, 0, 0}, 1).WhenDone([&] { completed = true; });
    world.Step(0.1f);
    Destroy(o);
    world.Step(0.1f);  // destroyed at the end of this frame
    // Far more than the tween's one second, so a tween that had outlived its object would have
    // completed and set the flag by now.
    for (int i = 0; i < 20; ++i) world.Step(0.1f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(world.Service<TweenManager>().ActiveCount(), 0);
}

TEST(TweenTest, KillWithCompleteJumpsToEndAndCallsBack) {
    World world;
    SceneObject* o = world.CreateObject("Part");
    int calls = 0;
    // Adds 10 where the other callback adds 1, so the total tells which of them ran.
    Tween quiet = TweenScale(o->transform(), 3, 1).WhenDone([&] { calls += 10; });
    world.Step(0.1f);
    quiet.Kill();
    EXPECT_EQ(calls, 0);
    Tween loud = TweenScale(o->transform(), 2, 1).WhenDone([&] { ++calls; });
    world.Step(0.1f);
    loud.Kill(true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(o->transform().relativeScale, Vector3(2));
    EXPECT_FALSE(loud.IsActive());
    loud.Restart();  // harmless on a dead handle
    // Returns how many tweens it stopped; 0 shows that Restart did not bring the killed one back.
    EXPECT_EQ(StopTweens(o->transform()), 0);
}

TEST(TweenTest, RestartGoesBackToCapturedStart) {
    World world;
    SceneObject* o = world.CreateObject("Cell");
    // Without AutoRemove(false) the tween would be gone once complete and Restart would have
    // nothing to replay.
    Tween t = TweenLocalMoveX(o->transform(), 4, 0.2f).AutoRemove(false);
    world.Step(0.3f);
    EXPECT_EQ(o->transform().localPosition.x, 4);
    EXPECT_TRUE(t.IsComplete());
    t.Restart();
    // Restart writes the start value at once, before any step.
    EXPECT_EQ(o->transform().localPosition.x, 0);
    world.Step(0.1f);
    EXPECT_GT(o->transform().localPosition.x, 0);
    EXPECT_LT(o->transform().localPosition.x, 4);
}

TEST(TweenTest, ColourAndFadeThroughAccessors) {
    World world;
    SceneObject* o = world.CreateObject("Image");
    Color c{1, 1, 1, 1};
    TweenColor(
        *o, [&] { return c; }, [&](Color v) { c = v; }, Color{0.2f, 0.4f, 0.6f, 1}, 0.3f)
        .Delay(1.2f);
    // Uses up exactly the delay, so no tween time has passed and the colour is still the first
    // one.
    world.Step(1.2f);
    EXPECT_EQ(c, (Color{1, 1, 1, 1}));
    world.Step(0.3f);
    EXPECT_EQ(c, (Color{0.2f, 0.4f, 0.6f, 1}));
    TweenFade(
        *o, [&] { return c; }, [&](Color v) { c = v; }, 0, 0.5f);
    world.Step(0.5f);
    EXPECT_EQ(c.a, 0);
    EXPECT_EQ(c.r, 0.2f);
}

TEST(TweenTest, PunchReturnsExactlyToStart) {
    World world;
    SceneObject* o = world.CreateObject("Text");
    float maxScale = 0;
    TweenPunchScale(o->transform(), Vector3(0.5f), 0.4f).EachStep([&] {
        maxScale = std::max(maxScale, o->transform().relativeScale.x);
    });
    // 30 frames are half a second, enough to outlast the 0.4 second punch. The peak is caught in
    // EachStep because the final scale shows no trace of it.
    for (int i = 0; i < 30; ++i) world.Step(kDt);
    EXPECT_GT(maxScale, 1.2f);
    EXPECT_EQ(o->transform().relativeScale, Vector3(1));
}

TEST(TweenTest, CallbacksMayMakeTweensSafely) {
    World world;
    SceneObject* o = world.CreateObject("Part");
    bool second = false;
    // The inner tween is made while the world is still stepping the outer one, so the set of
    // running tweens must tolerate growing in the middle of an update.
    TweenMoveX(o->transform(), 1, 0.1f).WhenDone([&] {
        TweenMoveX(o->transform(), 2, 0.1f).WhenDone([&] { second = true; });
    });
    for (int i = 0; i < 5; ++i) world.Step(0.1f);
    EXPECT_TRUE(second);
    EXPECT_EQ(o->transform().position().x, 2);
    bool called = false;
    DelayedCall(*o, 0.25f, [&] { called = true; });
    world.Step(0.2f);
    EXPECT_FALSE(called);
    world.Step(0.1f);
    EXPECT_TRUE(called);
}

}  // namespace
}  // namespace bt
