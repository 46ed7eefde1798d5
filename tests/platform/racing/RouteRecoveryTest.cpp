// A car that drops out of the race is put back on the route: below the road, beyond the
// barriers, on its roof for a second, or asking to move and not moving for three; at its last
// passed waypoint (one further back when a car stands there); and the distance it drove counts
// the route, not the fall.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/racing/RouteRecovery.h"
#include "platform/racing/WaypointCircuit.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

constexpr float kStep = 0.02f;

// Up +z from the origin (waypoints at 0, 10, 20, 30 and 100 m), across to x = 60 and back: a
// loop of 320 m whose far side is well out of reach of the near one.
struct StraightRoute {
    StraightRoute() {
        SceneObject* root = world.CreateObject("Route");
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 0, 10}, Vector3{0, 0, 20}, Vector3{0, 0, 30},
                          Vector3{0, 0, 100}, Vector3{60, 0, 100}, Vector3{60, 0, 0}}) {
            SceneObject* w = world.CreateObject("Waypoint", &root->transform());
            w->transform().SetPosition(p);
        }
        route = root->AttachComponent<WaypointCircuit>();
        route->offTrackDistance = 12;
        route->Rebuild();
    }
    World world;
    WaypointCircuit* route = nullptr;
};

struct DropCase {
    const char* name;
    Vector3 position;
    Vector3 up;
    float throttle;
    float speed;
    float putBackAfter;  // seconds; below 0: never
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class RouteRecoveryDropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(RouteRecoveryDropTest, PutsBackOnlyACarThatDroppedOut) {
    const DropCase& c = GetParam();
    StraightRoute s;
    RouteRecovery watch;
    RouteRecovery::Tuning tuning;
    RouteRecovery::Reading r;
    r.dt = kStep;
    r.position = {0, 0, 5};
    ASSERT_FALSE(watch.Watch(s.route, r, tuning));  // on the road first
    r.position = c.position;
    r.up = c.up;
    r.askedThrottle = c.throttle;
    r.speed = c.speed;
    float after = -1;
    for (int i = 1; i <= 250 && after < 0; ++i) {  // five seconds
        if (c.speed > 0) r.position.z += c.speed * kStep;
        if (watch.Watch(s.route, r, tuning)) after = static_cast<float>(i) * kStep;
    }
    if (c.putBackAfter < 0) {
        EXPECT_LT(after, 0) << "put back after " << after << " s";
    } else {
        EXPECT_NEAR(after, c.putBackAfter, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RouteRecoveryDropTest,
    ::testing::Values(DropCase{"BelowTheRoad", {0, -3, 8}, {0, 1, 0}, 1, 30, kStep},
                      DropCase{"BeyondTheBarriers", {13, 0.5f, 50}, {0, 1, 0}, 1, 0, kStep},
                      DropCase{"OnItsRoof", {0, 0.5f, 8}, {0, -1, 0}, 0, 0, 1},
                      DropCase{"AskingToMoveButStuck", {0, 0.5f, 8}, {0, 1, 0}, 1, 0, 3},
                      DropCase{"ReversingButStuck", {0, 0.5f, 8}, {0, 1, 0}, -0.5f, 0, 3},
                      DropCase{"StandingStillAsked", {0, 0.5f, 8}, {0, 1, 0}, 0, 0, -1},
                      DropCase{"DrivingSlowly", {0, 0.5f, 8}, {0, 1, 0}, 1, 1, -1},
                      DropCase{"OnTheGrassInsideTheBarriers", {10, 0.5f, 50}, {0, 1, 0}, 1, 5, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouteRecoveryTest, PutsBackAtTheLastPassedWaypointOrOneBackWhenACarStandsThere) {
    StraightRoute s;
    RouteRecovery watch;
    RouteRecovery::Tuning tuning;
    RouteRecovery::Reading r;
    r.dt = kStep;
    r.speed = 10;
    for (float z = 1; z <= 25; z += 0.2f) {
        r.position = {0, 0.5f, z};
        ASSERT_FALSE(watch.Watch(s.route, r, tuning));
    }
    EXPECT_NEAR(watch.Driven(), 24, 0.5f);
    // Off the side into the void: the fall counts for nothing.
    for (float y = 0; y > -3; y -= 0.2f) {
        r.position = {14, y, 40};
        r.grounded = false;
        (void)watch.Watch(s.route, r, tuning);
    }
    EXPECT_NEAR(watch.Driven(), 24, 0.5f);
    RoutePoint back = watch.PutBackPoint(*s.route, r.position, {}, tuning);
    EXPECT_NEAR(glm::length(back.position - Vector3(0, 0, 20)), 0, 1e-3f);
    EXPECT_GT(back.direction.z, 0.99f) << "facing along the route";
    RoutePoint taken = watch.PutBackPoint(*s.route, r.position, {{1, 0, 21}}, tuning);
    EXPECT_NEAR(glm::length(taken.position - Vector3(0, 0, 10)), 0, 1e-3f);
}

TEST(RouteRecoveryTest, WaypointsAtOrBeforeADistanceWrapRoundTheStart) {
    StraightRoute s;
    EXPECT_FLOAT_EQ(s.route->WaypointDistanceAtOrBefore(25), 20);
    EXPECT_FLOAT_EQ(s.route->WaypointDistanceAtOrBefore(20), 20);
    EXPECT_FLOAT_EQ(s.route->WaypointDistanceAtOrBefore(25, 2), 0);
    // Three back from the second waypoint is the second last one.
    EXPECT_FLOAT_EQ(s.route->WaypointDistanceAtOrBefore(12, 3), 160);
    EXPECT_FLOAT_EQ(s.route->WaypointDistanceAtOrBefore(-5), 260);  // behind the start line
}

}  // namespace
}  // namespace bt
