/*
 * Turns a list of waypoints into a closed loop of straight sides and answers questions in distance
 * along it. Rebuild fills matching tables of points, running distances, flat sides and circles
 * around groups of sides; the queries build them on first use. Position queries wrap a distance,
 * find its side by binary search and interpolate, while the closest-point query goes the other
 * way, from a ground position to a distance, and remembers recent answers. Waypoints that move
 * later count only after another Rebuild.
 */
#include "platform/racing/WaypointCircuit.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kWaypointCircuitRegistered =
    Reflect<WaypointCircuit>("WaypointCircuit")
        .Field("waypoints", &WaypointCircuit::waypoints)
        .Field("smoothRadius", &WaypointCircuit::smoothRadius)
        .Field("offTrackDistance", &WaypointCircuit::offTrackDistance)
        .Method("Rebuild", &WaypointCircuit::Rebuild)
        .Register();

namespace {
// A static inside a function is constructed on the first call, so the slot is ready whichever
// source file asks for it first.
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
    runs_.clear();
    // Remembered answers are distances on the old route; if they were kept, GetClosestDistance
    // would go on returning them for the new one.
    answerCount_ = nextAnswer_ = 0;
    if (!waypoints.empty()) {
        for (const auto& w : waypoints) {
            // Null entries are skipped, so there can be fewer points than waypoints. A list of
            // nulls gives an empty route and does not fall back to the children.
            if (w) points_.push_back(w->transform().position());
        }
    } else {
        for (Transform* child : transform().children()) points_.push_back(child->position());
    }
    float total = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        distances_.push_back(total);
        // The modulo joins the last point to the first. A square with sides of 10 gives the
        // distances 0, 10, 20, 30 and then the closing 40.
        total += glm::length(points_[(i + 1) % points_.size()] - points_[i]);
    }
    // This extra entry makes distances_[i + 1] valid for the last side too.
    distances_.push_back(total);
    for (size_t i = 0; i < points_.size(); ++i) {
        Vector2 a{points_[i].x, points_[i].z};
        Vector3 b3 = points_[(i + 1) % points_.size()];
        // Height is dropped for the search, while distances_ keeps lengths measured in 3D; the two
        // meet only through the fraction along a side.
        Vector2 ab = Vector2{b3.x, b3.z} - a;
        sides_.push_back({a, ab, glm::dot(ab, ab)});
    }
    // A side lies between its ends, so a circle around a run's ends holds the whole run.
    for (size_t first = 0; first < sides_.size(); first += kRunSides) {
        const size_t end = std::min(first + kRunSides, sides_.size());
        Vector2 lo = sides_[first].from, hi = lo;
        for (size_t i = first; i < end; ++i) {
            for (Vector2 q : {sides_[i].from, sides_[i].from + sides_[i].along}) {
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
        }
        // The radius needs the final centre, hence the second pass over the same ends.
        Run run{(lo + hi) * 0.5f, 0};
        for (size_t i = first; i < end; ++i) {
            for (Vector2 q : {sides_[i].from, sides_[i].from + sides_[i].along})
                run.radius = std::max(run.radius, glm::length(q - run.centre));
        }
        runs_.push_back(run);
    }
    // Set even when no points were found, so an empty route is not rebuilt by each query.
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
    // Within a lap either way, the remainder is exact without the division.
    if (distance >= 0 && distance < length) return distance;
    if (distance >= length && distance < 2 * length) return distance - length;
    // fmod keeps the sign of its input: with a length of 100, 250 gives 50, but -30 stays -30 and
    // needs the length added to become 70.
    float d = std::fmod(distance, length);
    return d < 0 ? d + length : d;
}

size_t WaypointCircuit::WaypointAtOrBefore(float d) const {
    // The first when d is not a number: distances only grow.
    if (std::isnan(d) || points_.size() < 2) return 0;
    // Leaving out the first entry makes the offset found equal to the waypoint's index: for 0, 10,
    // 20, 30 and d = 25, the first larger entry is 30, at offset 2, and waypoint 2 lies at 20. The
    // closing length is left out too, so the index stays below the point count.
    auto first = distances_.begin() + 1;
    auto last = distances_.begin() + static_cast<std::ptrdiff_t>(points_.size());
    return static_cast<size_t>(std::upper_bound(first, last, d) - first);
}

float WaypointCircuit::WaypointDistanceAtOrBefore(float distance, int back) {
    EnsureBuilt();
    if (points_.empty()) return 0;
    const auto count = static_cast<std::ptrdiff_t>(points_.size());
    std::ptrdiff_t i = static_cast<std::ptrdiff_t>(WaypointAtOrBefore(Wrap(distance, Length())));
    // The remainder of a negative number is negative in C++, so the count is added before a second
    // modulo: with 4 waypoints, 3 back from waypoint 1 goes -2, 2, 2. A negative `back` counts as
    // 0.
    i = ((i - std::max(0, back)) % count + count) % count;
    return distances_[static_cast<size_t>(i)];
}

Vector3 WaypointCircuit::GetRoutePosition(float distance) {
    EnsureBuilt();
    if (points_.empty()) return transform().position();
    if (points_.size() == 1) return points_[0];
    float d = Wrap(distance, Length());
    size_t i = WaypointAtOrBefore(d);
    Vector3 a = points_[i], b = points_[(i + 1) % points_.size()];
    float span = distances_[i + 1] - distances_[i];
    // Two waypoints in the same place make a side of no length, which must not be divided by.
    float t = span > 0 ? (d - distances_[i]) / span : 0;
    return a + (b - a) * t;
}

RoutePoint WaypointCircuit::GetRoutePoint(float distance) {
    RoutePoint p;
    p.position = GetRoutePosition(distance);
    float r = std::max(0.5f, smoothRadius);
    // The chord from r behind to r ahead turns gradually through a corner, where the side's own
    // direction would jump. If both samples coincide, the default direction stays.
    Vector3 dir = GetRoutePosition(distance + r) - GetRoutePosition(distance - r);
    if (glm::length(dir) > 1e-5f) p.direction = glm::normalize(dir);
    return p;
}

float WaypointCircuit::GetClosestDistance(Vector3 point) {
    EnsureBuilt();
    if (points_.size() < 2) return 0;
    Vector2 p{point.x, point.z};
    for (size_t i = 0; i < answerCount_; ++i) {
        // Only an exactly equal ground position reuses an answer; height plays no part.
        if (answers_[i].point == p) return answers_[i].distance;
    }
    const float distance = SearchClosestDistance(p);
    answers_[nextAnswer_] = {p, distance};
    // Once all slots are filled, the oldest answer is overwritten.
    nextAnswer_ = (nextAnswer_ + 1) % kKeptAnswers;
    answerCount_ = std::min(answerCount_ + 1, kKeptAnswers);
    return distance;
}

float WaypointCircuit::SearchClosestDistance(Vector2 p) {
    // No answer is further than the nearest waypoint; a run whose circle lies beyond that
    // cannot hold it. Squared distances here: one root for the whole search.
    float nearestSq = INFINITY;
    for (size_t first = 0; first < sides_.size(); first += kRunSides) {
        const Vector2 toFirst = p - sides_[first].from;
        nearestSq = std::min(nearestSq, glm::dot(toFirst, toFirst));
    }
    // Room for rounding: a skipped run must be plainly out of reach.
    const float reach = std::sqrt(nearestSq) * 1.001f + 0.01f;
    // The runs that may hold it are searched side by side in route order, so the first of
    // equally close sides wins as in a search of every side.
    float best = 0, bestSq = INFINITY;
    for (size_t r = 0; r < runs_.size(); ++r) {
        const Vector2 toCentre = p - runs_[r].centre;
        const float outOfReach = reach + runs_[r].radius;
        // By the triangle inequality, no side in the run is nearer than the centre's distance less
        // the radius. With a reach of 10 and a radius of 5, a centre 16 away is skipped, as its
        // sides are at least 11 away.
        if (glm::dot(toCentre, toCentre) > outOfReach * outOfReach) continue;
        const size_t end = std::min((r + 1) * kRunSides, sides_.size());
        for (size_t i = r * kRunSides; i < end; ++i) {
            const Vector2 a = sides_[i].from, ab = sides_[i].along;
            const float len2 = sides_[i].lengthSq;
            // Clamping keeps the foot of the perpendicular between the side's ends.
            float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
            Vector2 q = a + ab * t;
            float dsq = glm::dot(p - q, p - q);
            if (dsq < bestSq) {
                bestSq = dsq;
                best = distances_[i] + t * (distances_[i + 1] - distances_[i]);
            }
        }
    }
    // A result at the very end of the last side equals the length, which becomes 0, the start.
    return Wrap(best, Length());
}

}  // namespace bt
