// Keyed curves: Hermite between keys, wrap rules outside them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/AnimatorController.h"

namespace bt {
namespace {

// Evaluates small curves at chosen times and compares the results with values worked out by hand:
// between the keys for the Hermite shape, outside them for the wrap mode. Each test builds its own
// curve. The rest covers times that are not finite, keys added out of order and the JSON form read
// through FieldCodec.
TEST(AnimationCurveTest, HermiteBetweenKeysAndClampOutside) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-0.1f), 0);  // held at the first value
    EXPECT_FLOAT_EQ(linear.Evaluate(1.1f), 1);   // and at the last
    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);
    EXPECT_EQ(AnimationCurve{}.Evaluate(3), 0);
    AnimationCurve one;
    one.AddKey(2, 7);
    EXPECT_EQ(one.Evaluate(-5), 7);
}

TEST(AnimationCurveTest, LoopAndPingPongWrap) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
    c.postWrapMode = CurveWrapMode::Loop;
    c.preWrapMode = CurveWrapMode::PingPong;
    EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-5f);
    // Before the first key PingPong mirrors time: -0.25 reads as 0.25, while -1.25 runs up to 1
    // and 0.25 back, giving 0.75.
    EXPECT_NEAR(c.Evaluate(-0.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(-1.25f), 0.75f, 1e-5f);
}

// A time that is no number (a broken sum upstream) reads the first key, in every wrap mode and
// for a clip's pose track too, never past the end of the keys.
TEST(AnimationCurveTest, ANonFiniteTimeReadsTheFirstKey) {
    const float times[] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (CurveWrapMode mode :
         {CurveWrapMode::Clamp, CurveWrapMode::Loop, CurveWrapMode::PingPong}) {
        // The three keys have the values 3, 9 and 5, so landing on any key but the first would
        // show.
        AnimationCurve c = AnimationCurve::Linear(0, 3, 1, 9);
        c.AddKey(2, 5);
        c.preWrapMode = c.postWrapMode = mode;
        for (float t : times) EXPECT_EQ(c.Evaluate(t), 3) << t;
    }
    PoseTrackDef track;
    track.hasPosition = true;
    track.keys = {{0, {}, {1, 0, 0}}, {1, {}, {2, 0, 0}}, {2, {}, {3, 0, 0}}};
    for (float t : times) EXPECT_EQ(track.PositionAt(t).x, 1) << t;
}

TEST(AnimationCurveTest, AddKeyKeepsOrder) {
    AnimationCurve c;
    c.AddKey(1, 10);
    c.AddKey(0, 0);
    // AddKey returns the place the key took: 0.5 goes between 0 and 1, at index 1, although it was
    // added last.
    EXPECT_EQ(c.AddKey(0.5f, 5), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 5);
}

TEST(AnimationCurveTest, ReadsFromSceneForm) {
    Json j = Json::parse(R"({"keys": [{"time": 0, "value": 0, "outTangent": 1},
                                      {"time": 1, "value": 1, "inTangent": 1}],
                             "postWrapMode": "PingPong"})");
    // Read needs a context for looking up objects; a curve refers to none, so this one finds
    // nothing.
    struct None : LoadContext {
        SceneObject* ObjectById(long long) const override { return nullptr; }
    } ctx;
    AnimationCurve c;
    std::string error;
    ASSERT_TRUE(FieldCodec<AnimationCurve>::Read(j, c, ctx, error)) << error;
    EXPECT_EQ(c.postWrapMode, CurveWrapMode::PingPong);
    // Past the last key the curve runs backwards, so 1.5 reads as 0.5.
    EXPECT_NEAR(c.Evaluate(1.5f), 0.5f, 1e-5f);
    Json bad = Json::parse(R"({"postWrapMode": "Sideways"})");
    EXPECT_FALSE(FieldCodec<AnimationCurve>::Read(bad, c, ctx, error));
    EXPECT_NE(error.find("postWrapMode"), std::string::npos);
}

}  // namespace
}  // namespace bt
