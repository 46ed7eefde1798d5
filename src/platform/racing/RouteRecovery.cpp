/*
 * Judges when a car must be put back on its route, and where. Watch is fed one reading per step
 * and returns true for a car too long on its roof, stuck, below the road or too far from it.
 * PutBackPoint then picks a place from the last good distance, and PutBack clears the clocks for
 * the new position.
 */
#include "platform/racing/RouteRecovery.h"

#include <algorithm>
#include <cmath>

#include "platform/racing/WaypointCircuit.h"

namespace bt {

namespace {
float Flat(Vector3 v) {
    return std::hypot(v.x, v.z);
}
}  // namespace

bool RouteRecovery::Watch(WaypointCircuit* route, const Reading& r, const Tuning& tuning) {
    bool roof = r.up.y < tuning.roofUpY;
    roofClock_ = roof ? roofClock_ + r.dt : 0;
    if (roofClock_ >= tuning.roofTime) return true;

    // Stuck: asking to move, yet hardly moving, for a while.
    if (std::abs(r.askedThrottle) > tuning.askThreshold) {
        // Movement is measured from a fixed anchor, not from step to step, so a slow crawl still
        // counts once it adds up to the stuck distance.
        if (Flat(r.position - stuckAnchor_) >= tuning.stuckDistance) {
            stuckAnchor_ = r.position;
            stuckClock_ = 0;
        } else {
            stuckClock_ += r.dt;
        }
    } else {
        stuckAnchor_ = r.position;
        stuckClock_ = 0;
    }
    bool stuck = stuckClock_ >= tuning.stuckTime;

    if (!route || route->Length() <= 0) {
        if (r.grounded) driven_ += r.speed * r.dt;
        return stuck;
    }
    float length = route->Length();
    float d = route->GetClosestDistance(r.position);
    Vector3 onRoute = route->GetRoutePosition(d);
    bool below = r.position.y < onRoute.y - tuning.belowRoadDepth;
    bool off = Flat(r.position - onRoute) > route->offTrackDistance;
    // Leaving here keeps the last good distance untouched, so a fallen car is not put back at the
    // spot nearest to its fall.
    if (below || off) return true;

    // The route's distance, not the car's path: the way there counts, a fall or a spin does not.
    if (measured_) {
        const float delta = WaypointCircuit::Gap(routeDistance_, d, length);
        // The cap stops a jump of the closest point from counting as driving: at 20 m/s and a step
        // of 0.02 s, at most 0.4 + 0.5 = 0.9 m is added.
        driven_ += std::min(std::abs(delta), r.speed * r.dt + 0.5f);
    }
    routeDistance_ = d;
    measured_ = true;
    if (r.grounded && !roof) {
        lastOnTrack_ = d;
        onTrackSeen_ = true;
    }
    return stuck;
}

RoutePoint RouteRecovery::PutBackPoint(WaypointCircuit& route, Vector3 position,
                                       const std::vector<Vector3>& otherCars,
                                       const Tuning& tuning) {
    if (!onTrackSeen_) return route.GetRoutePoint(route.GetClosestDistance(position));
    RoutePoint point;
    // Tries waypoints further and further back until no other car is within the clear radius. If
    // all are taken, the last one tried is used anyway.
    for (int back = 0; back <= tuning.maxStepsBack; ++back) {
        point = route.GetRoutePoint(route.WaypointDistanceAtOrBefore(lastOnTrack_, back));
        bool clear = std::none_of(otherCars.begin(), otherCars.end(), [&](Vector3 other) {
            return Flat(other - point.position) < tuning.clearRadius;
        });
        if (clear) break;
    }
    return point;
}

void RouteRecovery::PutBack(Vector3 position) {
    roofClock_ = 0;
    stuckClock_ = 0;
    stuckAnchor_ = position;
    measured_ = false;  // the jump back is no driving
}

}  // namespace bt
