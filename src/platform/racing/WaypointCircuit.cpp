#include "platform/racing/WaypointCircuit.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kWaypointCircuitRegistered =
    Reflect<WaypointCircuit>("WaypointCircuit")
        .Field("waypoints", &WaypointCircuit::waypoints)
        .Field("smoothRadius", &WaypointCircuit::smoothRadius)
        .Method("Rebuild", &WaypointCircuit::Rebuild)
        .Register();

namespace {
Ref<WaypointCircuit>& PositioningSlot() {
    static Ref<WaypointCircuit> slot;
    return slot;
}
}  // namespace

WaypointCircuit* WaypointCircuit::Positioning() {
    return PositioningSlot().Get();
}
void WaypointCircuit::SetPositioning(WaypointCircuit* route) {
    PositioningSlot().Reset(route);
}

void WaypointCircuit::Awake() {
    Rebuild();
}

void WaypointCircuit::Rebuild() {
    points_.clear();
    distances_.clear();
    sides_.clear();
    if (!waypoints.empty()) {
        for (const auto& w : waypoints) {
            if (w) points_.push_back(w->transform().position());
        }
    } else {
        for (Transform* child : transform().children()) points_.push_back(child->position());
    }
    float total = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        distances_.push_back(total);
        total += glm::length(points_[(i + 1) % points_.size()] - points_[i]);
    }
    distances_.push_back(total);
    for (size_t i = 0; i < points_.size(); ++i) {
        Vector2 a{points_[i].x, points_[i].z};
        Vector3 b3 = points_[(i + 1) % points_.size()];
        Vector2 ab = Vector2{b3.x, b3.z} - a;
        sides_.push_back({a, ab, glm::dot(ab, ab)});
    }
    built_ = true;
}

void WaypointCircuit::EnsureBuilt() {
    if (!built_) Rebuild();
}

float WaypointCircuit::Length() {
    EnsureBuilt();
    return distances_.empty() ? 0 : distances_.back();
}

int WaypointCircuit::PointCount() {
    EnsureBuilt();
    return static_cast<int>(points_.size());
}

float WaypointCircuit::Wrap(float distance, float length) {
    if (length <= 0) return 0;
    float d = std::fmod(distance, length);
    return d < 0 ? d + length : d;
}

Vector3 WaypointCircuit::GetRoutePosition(float distance) {
    EnsureBuilt();
    if (points_.empty()) return transform().position();
    if (points_.size() == 1) return points_[0];
    float d = Wrap(distance, Length());
    // The last waypoint at or before d (the first when d is not a number): distances only grow.
    size_t i = 0;
    if (!std::isnan(d)) {
        auto first = distances_.begin() + 1;
        auto last = distances_.begin() + static_cast<std::ptrdiff_t>(points_.size());
        i = static_cast<size_t>(std::upper_bound(first, last, d) - first);
    }
    Vector3 a = points_[i], b = points_[(i + 1) % points_.size()];
    float span = distances_[i + 1] - distances_[i];
    float t = span > 0 ? (d - distances_[i]) / span : 0;
    return a + (b - a) * t;
}

RoutePoint WaypointCircuit::GetRoutePoint(float distance) {
    RoutePoint p;
    p.position = GetRoutePosition(distance);
    float r = std::max(0.5f, smoothRadius);
    Vector3 dir = GetRoutePosition(distance + r) - GetRoutePosition(distance - r);
    if (glm::length(dir) > 1e-5f) p.direction = glm::normalize(dir);
    return p;
}

float WaypointCircuit::GetClosestDistance(Vector3 point) {
    EnsureBuilt();
    if (points_.size() < 2) return 0;
    float best = 0, bestSq = INFINITY;
    Vector2 p{point.x, point.z};
    for (size_t i = 0; i < sides_.size(); ++i) {
        const Vector2 a = sides_[i].from, ab = sides_[i].along;
        const float len2 = sides_[i].lengthSq;
        float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
        Vector2 q = a + ab * t;
        float dsq = glm::dot(p - q, p - q);
        if (dsq < bestSq) {
            bestSq = dsq;
            best = distances_[i] + t * (distances_[i + 1] - distances_[i]);
        }
    }
    return Wrap(best, Length());
}

}  // namespace bt
