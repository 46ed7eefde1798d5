// A route's position at a distance: straight between waypoints, exact at each waypoint,
// wrapped past either end of the loop.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/racing/WaypointCircuit.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

TEST(WaypointCircuitTest, PositionsAlongTheLoopWrapAndLandOnWaypoints) {
    World world;
    GameObject* root = world.CreateObject("Route");
    // A 10 x 5 rectangle: sides of 10, 5, 10, 5 (30 in all), one repeated point (a side of 0).
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{10, 0, 0}, Vector3{10, 0, 0}, Vector3{10, 0, 5},
                      Vector3{0, 0, 5}}) {
        GameObject* w = world.CreateObject("Point", &root->transform());
        w->transform().SetPosition(p);
    }
    auto* route = root->AddComponent<WaypointCircuit>();
    route->Rebuild();
    ASSERT_FLOAT_EQ(route->Length(), 30);
    struct Case {
        float distance;
        Vector3 expected;
    };
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{4, {4, 0, 0}}, Case{10, {10, 0, 0}},
                          Case{12.5f, {10, 0, 2.5f}}, Case{15, {10, 0, 5}}, Case{25, {0, 0, 5}},
                          Case{27.5f, {0, 0, 2.5f}}, Case{34, {4, 0, 0}}, Case{-5, {0, 0, 5}}}) {
        Vector3 at = route->GetRoutePosition(c.distance);
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.distance;
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f) << c.distance;
    }
    EXPECT_TRUE(std::isnan(route->GetRoutePosition(NAN).x));  // no number in, none out
}

}  // namespace
}  // namespace bt
