// The bezier path: arc length, points and rotations at a distance under the end rules, the
// closest distance to a point, world space through the transform, and the change notification.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/path/BezierPath.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Checks a path of cubic segments that is queried by distance travelled instead of by curve
// parameter. The fixture builds a straight path of length 10, so expected points can be read off
// the x axis, and several tests replace its control points with another shape. Queries answer in
// world space and have to follow changes to the points, the closed flag and the transform made
// since the last query. This value is the default tolerance; looser ones are passed where the
// sampled curve is less exact.
constexpr float kEps = 1e-3f;

// Compares axis by axis, so eps bounds the error on each axis and not the distance between the
// points.
void ExpectNear(Vector3 a, Vector3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class BezierPathTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = world.CreateObject("Track")->AttachComponent<BezierPath>();
        // A straight segment of length 10 along +X with unevenly spaced controls, so the curve
        // parameter is not the distance and only the arc-length table makes it so.
        path->controlPoints = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}};
    }
    World world;
    BezierPath* path = nullptr;
};

TEST_F(BezierPathTest, AStraightSegmentHasItsLengthAndEvenlySpacedPoints) {
    EXPECT_NEAR(path->length(), 10, kEps);
    ExpectNear(path->GetPointAtDistance(0), {0, 0, 0});
    // At curve parameter 0.5 this segment is at x = 0.375 * 1 + 0.375 * 2 + 0.125 * 10 = 2.375,
    // not 5, so a query that took distance / length as the parameter would fail here.
    ExpectNear(path->GetPointAtDistance(2.5f), {2.5f, 0, 0}, 0.01f);
    ExpectNear(path->GetPointAtDistance(7), {7, 0, 0}, 0.01f);
    ExpectNear(path->GetDirectionAtDistance(4), {1, 0, 0});
}

struct RuleCase {
    const char* name;
    EndOfPathInstruction rule;
    float distance;
    float expectedX;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the path from the fixture and the case from the parameter interface, so each case starts
// with a fresh path of length 10.
class EndOfPath : public BezierPathTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(EndOfPath, MapsDistancesBeyondTheEnds) {
    const auto& c = GetParam();
    EXPECT_NEAR(path->GetPointAtDistance(c.distance, c.rule).x, c.expectedX, 0.01f);
}

// Loop wraps by the length: 13 - 10 = 3, -2 + 10 = 8, 41 - 40 = 1. Reverse runs there and back
// over 20: 13 is 3 short of the end on the way back, so 7; 21 is 1 into the next round; -2 mirrors
// to 2. Stop clamps to 0 and 10.
INSTANTIATE_TEST_SUITE_P(
    Distances, EndOfPath,
    ::testing::Values(RuleCase{"LoopPastEnd", EndOfPathInstruction::Loop, 13, 3},
                      RuleCase{"LoopBeforeStart", EndOfPathInstruction::Loop, -2, 8},
                      RuleCase{"LoopManyTimes", EndOfPathInstruction::Loop, 41, 1},
                      RuleCase{"ReversePastEnd", EndOfPathInstruction::Reverse, 13, 7},
                      RuleCase{"ReverseBackAtStart", EndOfPathInstruction::Reverse, 21, 1},
                      RuleCase{"ReverseBeforeStart", EndOfPathInstruction::Reverse, -2, 2},
                      RuleCase{"StopPastEnd", EndOfPathInstruction::Stop, 13, 10},
                      RuleCase{"StopBeforeStart", EndOfPathInstruction::Stop, -2, 0},
                      RuleCase{"StopInside", EndOfPathInstruction::Stop, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The point (4, 3, -2) is nearest to x = 4 whatever its offset in y and z. Points beyond either
// end give that end's distance, 0 or 10.
TEST_F(BezierPathTest, ClosestDistanceIsAlongThePathAndClampedToIt) {
    EXPECT_NEAR(path->GetClosestDistanceAlongPath({4, 3, -2}), 4, 0.01f);
    EXPECT_NEAR(path->GetClosestDistanceAlongPath({-5, 1, 0}), 0, kEps);
    EXPECT_NEAR(path->GetClosestDistanceAlongPath({50, 0, 0}), 10, kEps);
}

TEST_F(BezierPathTest, QueriesAreInWorldSpaceAndFollowTheTransform) {
    // Asking for the length first makes the path build its table before the transform changes;
    // without this the later check could not catch a stale one.
    EXPECT_NEAR(path->length(), 10, kEps);
    path->transform().localPosition = {0, 0, 5};
    path->transform().SetLocalEulerAngles({0, -90, 0});  // +X turns to +Z
    path->transform().relativeScale = {2, 2, 2};
    EXPECT_NEAR(path->length(), 20, 0.01f) << "the table is rebuilt for the moved transform";
    ExpectNear(path->GetPointAtDistance(20, EndOfPathInstruction::Stop),
               path->transform().TransformPoint({10, 0, 0}), 0.01f);
    // The local end (10, 0, 0) scales to 20, turns to +Z and moves by 5, so it lands at (0, 0,
    // 25). The query point is 1 above it, off the path, and still gives distance 20.
    Vector3 end = path->transform().TransformPoint({10, 0, 0});
    EXPECT_NEAR(path->GetClosestDistanceAlongPath(end + Vector3(0, 1, 0)), 20, 0.01f);
}

TEST_F(BezierPathTest, RotationFacesAlongThePathWithUpKeptUp) {
    path->controlPoints = {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 10}};
    Quaternion r = path->GetRotationAtDistance(5);
    ExpectNear(r * Vector3(0, 0, 1), {0, 0, 1});
    ExpectNear(r * Vector3(0, 1, 0), {0, 1, 0});

    // A quarter circle from +Z turning to +X: at the end the path faces +X.
    const float k = 0.5523f * 10;
    // With k = 5.523 the inner controls are (0, 0, 5.523) and (4.477, 0, 10), which keeps the
    // curve close to a circle of radius 10 round (10, 0, 0). A quarter of it is 10 * pi / 2, about
    // 15.71 long.
    path->controlPoints = {{0, 0, 0}, {0, 0, k}, {10 - k, 0, 10}, {10, 0, 10}};
    EXPECT_NEAR(path->length(), 3.14159265f * 5, 0.05f);
    // Stop holds a distance equal to the length at the end. A rule that wraps could take it back
    // to the start, where the path faces +Z.
    Quaternion atEnd = path->GetRotationAtDistance(path->length(), EndOfPathInstruction::Stop);
    ExpectNear(atEnd * Vector3(0, 0, 1), {1, 0, 0}, 0.01f);
    ExpectNear(atEnd * Vector3(0, 1, 0), {0, 1, 0}, 0.01f);
}

// A closed path leaves out the repeated last point: 12 points make 4 segments of 3, the last one
// ending on the first point. Distance 14 is 2 into the fourth side, which runs from z = 4 back to
// 0, and 17 wraps to 1 on the first side.
TEST_F(BezierPathTest, AClosedPathReturnsToItsStart) {
    // A square of side 4 from straight segments (controls on the edges), closed back to 0.
    path->controlPoints = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, {4, 0, 1}, {4, 0, 3},
                           {4, 0, 4}, {3, 0, 4}, {1, 0, 4}, {0, 0, 4}, {0, 0, 3}, {0, 0, 1}};
    path->closed = true;
    EXPECT_EQ(path->segmentCount(), 4);
    EXPECT_NEAR(path->length(), 16, 0.01f);
    ExpectNear(path->GetPointAtDistance(14), {0, 0, 2}, 0.01f);
    ExpectNear(path->GetPointAtDistance(17), {1, 0, 0}, 0.01f);
}

// One segment needs four points. With fewer the length is 0 and any distance gives the first point
// moved by the transform, here 1 + 10 = 11 in x, or the object's own position when the list is
// empty.
TEST_F(BezierPathTest, TooFewPointsGiveAnEmptyPathAtTheObject) {
    path->controlPoints = {{1, 2, 3}, {4, 5, 6}};
    path->transform().localPosition = {10, 0, 0};
    EXPECT_EQ(path->segmentCount(), 0);
    EXPECT_FLOAT_EQ(path->length(), 0);
    ExpectNear(path->GetPointAtDistance(5), {11, 2, 3});
    EXPECT_FLOAT_EQ(path->GetClosestDistanceAlongPath({0, 0, 0}), 0);
    path->controlPoints.clear();
    ExpectNear(path->GetPointAtDistance(5), {10, 0, 0});
}

TEST_F(BezierPathTest, ListenersHearEachModificationUntilRemoved) {
    int heard = 0;
    float lengthSeen = 0;
    // The callback asks the path for its length from inside the notification, so the new points
    // must be in place before listeners are called. It captures locals by reference and is removed
    // before they go out of scope.
    int id = path->AddChangedListener([&] {
        ++heard;
        lengthSeen = path->length();
    });
    path->SetControlPoints({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 4, 0}});
    EXPECT_EQ(heard, 1);
    EXPECT_NEAR(lengthSeen, 4, kEps) << "listeners see the new path";
    path->AddSegment({0, 5, 0}, {0, 6, 0}, {0, 8, 0});
    EXPECT_EQ(heard, 2);
    EXPECT_NEAR(path->length(), 8, kEps);

    // The callback is tied to this test's locals and to the original path. If Instantiate carried
    // it over, notifying the copy would raise the count to 3.
    SceneObject* copy = world.Instantiate(path->sceneObject());
    copy->FindComponent<BezierPath>()->NotifyPathModified();
    EXPECT_EQ(heard, 2) << "a copy of the path has no listeners";

    path->RemoveChangedListener(id);
    path->NotifyPathModified();
    EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace bt
