// Air control, the in-air rotation limits, the route helper and the tyre switch.

#include <gtest/gtest.h>

#include <cmath>

#include "match/CustomAirControls.h"
#include "match/LimitInAirRotation.h"
#include "match/TyreSelectionController.h"
#include "match/WayPointSetter.h"
#include "platform/path/BezierPath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"
#include "platform/ui/OnScreenStick.h"
#include "racekit/BodyTilt.h"

namespace bt::test {
namespace {

// Checks how a car is handled in the air, how markers are laid out along a path and how two lists
// of objects are switched. The air tests put a body at a chosen height or roll, call
// CustomFixedUpdate by hand and read the velocities and rotation back, so between those calls the
// component under test is what changes the body. The path tests fill a setter's marker lists and
// compare the marker positions with distances worked out on a straight path. Components are
// attached and configured first, and most tests then step the world once before the calls they
// check.
struct ClampCase {
    const char* name;
    // The angle may be a 0 to 360 reading while min is negative, so expected can lie outside min
    // to max: 350 is a valid result for the range -20 to 20.
    float angle, min, max, expected;
};

// GoogleTest finds this overload through the namespace of ClampCase and prints the name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << c.name;
}

class ClampAngleTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampAngleTest, MovesTheRangeIntoTheAnglesTurn) {
    const ClampCase& c = GetParam();
    EXPECT_NEAR(LimitInAirRotation::ClampAngle(c.angle, c.min, c.max), c.expected, 1e-4);
}

// The range is compared in the turn nearest the angle. 170 is less than half a turn above the
// centre 0, so -20 to 20 stays and the result is 20. 200 is more than half a turn above it, so the
// range counts as 340 to 380 and the result is 340, while 350 lies inside and is kept. With 0 to
// 90 the centre is 45, so 100 still clamps to 90.
INSTANTIATE_TEST_SUITE_P(Angles, ClampAngleTest,
                         ::testing::Values(ClampCase{"InsideBelowZero", 350, -20, 20, 350},
                                           ClampCase{"PastTheTop", 170, -20, 20, 20},
                                           ClampCase{"PastTheBottom", 200, -20, 20, 340},
                                           ClampCase{"Inside", 10, -20, 20, 10},
                                           ClampCase{"NegativeInput", -30, -20, 20, -20},
                                           ClampCase{"OffCentreRange", 100, 0, 90, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

class AirTest : public ::testing::Test {
  protected:
    AirTest() {
        world.MakeCurrent();
        car = world.CreateObject("Car");
        rb = car->AttachComponent<Rigidbody>();
        // With gravity left on, the physics step could change the vertical speed too; the vertical
        // change the tests expect comes from CustomAirControls.
        rb->useGravity = false;
        stick = world.CreateObject("Stick")->AttachComponent<OnScreenStick>();
        air = car->AttachComponent<CustomAirControls>();
        air->stick = stick;
        air->minHeightForInAir = 2;
        air->effectSpeedMovement = 10;
        air->effectSpeedRotation = 50;
        // One frame of 0.02 s runs before the tests call the component directly; their expected
        // values are built on this same frame length.
        world.Step(0.02f);
    }
    // The world creates the objects and components behind the raw pointers below, so the fixture
    // deletes none of them.
    World world;
    SceneObject* car;
    Rigidbody* rb;
    OnScreenStick* stick;
    CustomAirControls* air;
};

// At height 1, under the limit of 2, a full stick has no effect. The comparison is exact, so even
// a small added pull downwards would fail it.
TEST_F(AirTest, BelowTheAirHeightNothingChangesWhateverTheStick) {
    rb->SetPosition({0, 1, 0});
    rb->SetVelocity({1, 2, 3});
    rb->SetAngularVelocity({0.1f, 0.2f, 0.3f});
    stick->SetHorizontal(1);
    air->CustomFixedUpdate();
    EXPECT_EQ(rb->velocity(), Vector3(1, 2, 3));
    EXPECT_EQ(rb->angularVelocity(), Vector3(0.1f, 0.2f, 0.3f));
}

// With half stick the sideways speed grows by 0.5 * 10 * 0.02 = 0.1, and the vertical speed gains
// half of gravity's change for one frame. The yaw rate becomes 0.5 * 50 * 0.02 = 0.5.
TEST_F(AirTest, AirborneTheStickPushesSidewaysAndSetsTheYawRate) {
    rb->SetPosition({0, 5, 0});
    rb->SetVelocity({0, 0, 0});
    // The yaw rate starts at 3 to show that it is replaced and not added to; the pitch rate of 0.1
    // has to survive.
    rb->SetAngularVelocity({0.1f, 3, 0.3f});
    stick->SetHorizontal(0.5f);
    air->CustomFixedUpdate();
    float s = 0.02f;
    Vector3 g = Physics::gravity();
    EXPECT_NEAR(rb->velocity().x, 0.5f * 10 * s, 1e-5);
    EXPECT_NEAR(rb->velocity().y, g.y * s * 0.5f, 1e-5);
    EXPECT_NEAR(rb->angularVelocity().y, 0.5f * 50 * s, 1e-5);
    EXPECT_NEAR(rb->angularVelocity().x, 0.1f, 1e-5);
    stick->SetHorizontal(0);
    air->CustomFixedUpdate();
    EXPECT_FLOAT_EQ(rb->angularVelocity().y, 0) << "a stick at rest stops the turning at once";
}

TEST_F(AirTest, LimitPullsARollBackIntoRangeAndSwitchesTheTiltOff) {
    auto* tilt = car->AttachComponent<BodyTilt>();
    auto* limit = car->AttachComponent<LimitInAirRotation>();
    limit->rangeZ = {-20, 20};
    limit->rangeX = {-20, 20};
    // A full turn either way leaves the yaw unrestricted, so roll is the one axis out of range
    // here.
    limit->rangeY = {-360, 360};
    world.Step(0.02f);
    rb->SetRotation(QuaternionFromEuler({0, 0, 60}));
    rb->SetAngularVelocity({0, 0, 0});
    // No world step runs in these loops, so with the spin at zero the rotation moves because the
    // component itself turns the body.
    for (int i = 0; i < 5; ++i) limit->CustomFixedUpdate();
    EXPECT_FALSE(tilt->enabled());
    float z = car->transform().eulerAngles().z;
    EXPECT_LT(z, 60);
    // The pull is gradual: five calls must bring the roll below 60, and 200 more must settle it at
    // the edge of the range, 20, not at level.
    for (int i = 0; i < 200; ++i) limit->CustomFixedUpdate();
    EXPECT_NEAR(car->transform().eulerAngles().z, 20, 0.5);
}

TEST_F(AirTest, AFastRollSpinSlowsDownWhileTheRollIsPulledBack) {
    // The spin is in rad/s: 2 and 4 rad/s (the second above pi) must both decay, never grow.
    auto* limit = car->AttachComponent<LimitInAirRotation>();
    limit->rangeZ = {-20, 20};
    limit->rangeX = {-20, 20};
    limit->rangeY = {-360, 360};
    world.Step(0.02f);
    for (float spin : {2.0f, 4.0f}) {
        // These two values carry the correction over from call to call; clearing them lets the 4
        // rad/s run start from the same state as the 2 rad/s run.
        limit->zDamp = limit->zVelocity = 0;
        rb->SetRotation(QuaternionFromEuler({0, 0, 60}));
        rb->SetAngularVelocity({0, 0, spin});
        limit->CustomFixedUpdate();  // the roll correction starts
        float last = rb->angularVelocity().z;
        for (int i = 0; i < 25; ++i) {
            limit->CustomFixedUpdate();
            float now = rb->angularVelocity().z;
            // The loop compares magnitudes, so a spin that flipped its sign could still pass here;
            // the check after the loop covers the sign.
            ASSERT_LE(std::abs(now), std::abs(last) + 1e-5f) << spin << " rad/s grew at step " << i;
            last = now;
        }
        // The limits are 0.6 rad/s for the run at 2 and 1.2 rad/s for the run at 4.
        EXPECT_LT(std::abs(last), spin * 0.3f) << spin << " rad/s did not slow down";
        EXPECT_GE(last, 0) << "damping overshot into a spin the other way";
    }
}

// Pitch 5 and roll 5 lie within 20 degrees and yaw 30 within a full turn. This new component has
// had nothing to correct, so a single call must leave the three rates as they were.
TEST_F(AirTest, AnOrientationInRangeLeavesTheSpinAloneOnceTheCorrectionHasDecayed) {
    auto* limit = car->AttachComponent<LimitInAirRotation>();
    limit->rangeZ = {-20, 20};
    limit->rangeX = {-20, 20};
    limit->rangeY = {-360, 360};
    world.Step(0.02f);
    rb->SetRotation(QuaternionFromEuler({5, 30, 5}));
    rb->SetAngularVelocity({0.2f, 0.5f, 0.1f});
    limit->CustomFixedUpdate();
    EXPECT_NEAR(rb->angularVelocity().x, 0.2f, 1e-4);
    EXPECT_NEAR(rb->angularVelocity().y, 0.5f, 1e-4);
    EXPECT_NEAR(rb->angularVelocity().z, 0.1f, 1e-4);
}

// --- the route helper ------------------------------------------------------------------------

class WayPointSetterTest : public ::testing::Test {
  protected:
    WayPointSetterTest() {
        world.MakeCurrent();
        path = world.CreateObject("Path")->AttachComponent<BezierPath>();
        // A straight path of length 30 along +x.
        path->controlPoints = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
        setter = world.CreateObject("Setter")->AttachComponent<WayPointSetter>();
        setter->pathCreator = path;
        // Distances past the end stay at the end point, which the stacking test relies on.
        setter->endOfPathInstruction = EndOfPathInstruction::Stop;
    }
    // The markers come back in creation order, and the tests match list index i with distance
    // startOffset + i * offset.
    std::vector<Ref<SceneObject>> Markers(int n, const char* prefix) {
        std::vector<Ref<SceneObject>> out;
        for (int i = 0; i < n; ++i)
            out.emplace_back(world.CreateObject(prefix + std::to_string(i)));
        return out;
    }
    World world;
    BezierPath* path;
    WayPointSetter* setter;
};

TEST_F(WayPointSetterTest, SpacesMarkersAndStacksTheOnesThatDoNotFitAtTheEnd) {
    setter->allWayPoints = Markers(5, "W");
    setter->offset = 10;
    setter->startOffset = 5;
    setter->UpdatePath();
    // The raw distances are 5, 15, 25, 35 and 45; the last two exceed the path length of 30 and
    // are held there.
    float expected[] = {5, 15, 25, 30, 30};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(setter->allWayPoints[static_cast<size_t>(i)]->transform().position().x,
                    expected[i], 0.05)
            << i;
    }
}

TEST_F(WayPointSetterTest, StartOffsetZeroPutsTheFirstMarkerAtTheStartAndListsAreIndependent) {
    setter->allWayPointsVisual = Markers(2, "V");
    setter->offset = 4;
    setter->startOffset = 0;
    setter->UpdatePath();  // allWayPoints is empty
    EXPECT_NEAR(setter->allWayPointsVisual[0]->transform().position().x, 0, 1e-3);
    EXPECT_NEAR(setter->allWayPointsVisual[1]->transform().position().x, 4, 0.05);
}

// The setter stands 3 units beside the path, and its nearest point on the path is at x = 12, so
// that is the distance expected after the edit.
TEST_F(WayPointSetterTest, PathEditsSetTheRunningDistanceFromItsOwnPosition) {
    setter->transform().SetPosition({12, 3, 0});
    world.Step(0.02f);  // subscribes
    path->NotifyPathModified();
    EXPECT_NEAR(setter->distanceTravelled, 12, 0.05);
}

TEST(TyreSelectionControllerTest, EnablingSwitchesTheGroupsAndAnObjectInBothEndsActive) {
    World world;
    SceneObject* a = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B");
    SceneObject* both = world.CreateObject("Both");
    // B starts switched off, so finding it on afterwards shows that the controller did it.
    b->SetLive(false);
    SceneObject* holder = world.CreateObject("Holder");
    // The holder stays off until both lists are filled, because the switching happens at the
    // moment it goes live.
    holder->SetLive(false);
    auto* tyres = holder->AttachComponent<TyreSelectionController>();
    tyres->objectsToTurnOff = {a, both};
    // An object in both lists ends up on, so the turn-on list has to be applied after the turn-off
    // list.
    tyres->objectsToTurnOn = {b, both};
    holder->SetLive(true);
    EXPECT_FALSE(a->liveSelf());
    EXPECT_TRUE(b->liveSelf());
    EXPECT_TRUE(both->liveSelf());
}

}  // namespace
}  // namespace bt::test
