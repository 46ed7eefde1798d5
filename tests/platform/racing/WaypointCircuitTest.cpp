// A route's position at a distance: straight between waypoints, exact at each waypoint,
// wrapped past either end of the loop. The closest distance to a point, found by a search that
// skips the parts of the route out of reach, is the one a search of every side finds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/racing/WaypointCircuit.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

TEST(WaypointCircuitTest, PositionsAlongTheLoopWrapAndLandOnWaypoints) {
    World world;
    SceneObject* root = world.CreateObject("Route");
    // A 10 x 5 rectangle: sides of 10, 5, 10, 5 (30 in all), one repeated point (a side of 0).
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{10, 0, 0}, Vector3{10, 0, 0}, Vector3{10, 0, 5},
                      Vector3{0, 0, 5}}) {
        SceneObject* w = world.CreateObject("Point", &root->transform());
        w->transform().SetPosition(p);
    }
    auto* route = root->AttachComponent<WaypointCircuit>();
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

// Every side looked at, the first of equally close ones kept.
float ClosestBySearchingEverySide(const std::vector<Vector3>& points, Vector3 at) {
    std::vector<float> walked{0};
    for (size_t i = 0; i < points.size(); ++i)
        walked.push_back(walked.back() + glm::length(points[(i + 1) % points.size()] - points[i]));
    float best = 0, bestSq = INFINITY;
    Vector2 p{at.x, at.z};
    for (size_t i = 0; i < points.size(); ++i) {
        Vector3 from3 = points[i], to3 = points[(i + 1) % points.size()];
        Vector2 a{from3.x, from3.z}, ab = Vector2{to3.x, to3.z} - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
        Vector2 q = a + ab * t;
        if (glm::dot(p - q, p - q) < bestSq) {
            bestSq = glm::dot(p - q, p - q);
            best = walked[i] + t * (walked[i + 1] - walked[i]);
        }
    }
    return WaypointCircuit::Wrap(best, walked.back());
}

TEST(WaypointCircuitTest, ClosestDistanceIsTheOneEverySideGives) {
    World world;
    SceneObject* root = world.CreateObject("Route");
    // A hairpin: out along z = 0 and back along z = 6, with a repeated point, so points between
    // the legs are near two far-apart parts of the route, and the middle line ties them.
    std::vector<Vector3> points;
    for (int i = 0; i <= 20; ++i) points.push_back({i * 5.0f, 0, 0});
    points.push_back(points.back());
    for (int i = 20; i >= 0; --i) points.push_back({i * 5.0f, 0, 6.0f + 0.1f * (i % 3)});
    for (Vector3 p : points) {
        SceneObject* w = world.CreateObject("Point", &root->transform());
        w->transform().SetPosition(p);
    }
    auto* route = root->AttachComponent<WaypointCircuit>();
    route->Rebuild();
    for (float x = -20; x <= 120; x += 3.5f) {
        for (float z = -15; z <= 20; z += 1.5f) {
            Vector3 at{x, 7, z};
            EXPECT_EQ(route->GetClosestDistance(at), ClosestBySearchingEverySide(points, at))
                << x << ", " << z;
        }
    }
    // Answers are kept for places asked about again, until the route is built anew.
    const Vector3 again{33, 0, 2};
    EXPECT_EQ(route->GetClosestDistance(again), ClosestBySearchingEverySide(points, again));
    for (Transform* child : root->transform().children()) child->Translate({1, 0, 0});
    for (Vector3& p : points) p.x += 1;
    route->Rebuild();
    EXPECT_EQ(route->GetClosestDistance(again), ClosestBySearchingEverySide(points, again));
    for (Vector3 at : {Vector3{1e6f, 0, -1e6f}, Vector3{NAN, 0, 0}, Vector3{INFINITY, 0, 0}}) {
        float expected = ClosestBySearchingEverySide(points, at),
              found = route->GetClosestDistance(at);
        EXPECT_TRUE(found == expected || (std::isnan(found) && std::isnan(expected))) << at.x;
    }
}

}  // namespace
}  // namespace bt
