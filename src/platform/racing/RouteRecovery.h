#pragma once
// Watches one car for the ways it can drop out of a race: below the road, off the track beyond
// its barriers, on its roof, or stuck (its driver asks to move and it has moved less than a
// metre in a while). Any of them asks for the car to be put back on the route at its last
// passed waypoint. It also keeps the distance the car has driven along the route, so a fall
// or a put-back adds nothing to it.

#include <vector>

#include "platform/runtime/Math.h"

namespace bt {

class WaypointCircuit;
struct RoutePoint;

class RouteRecovery {
  public:
    // What the car reads in one step.
    struct Reading {
        Vector3 position{0, 0, 0};
        Vector3 up{0, 1, 0};
        bool grounded = true;
        float askedThrottle = 0;  // the driver's throttle or brake, -1..1, after the start's hold
        float speed = 0;          // metres per second
        float dt = 0;
    };
    struct Tuning {
        float belowRoadDepth = 2;   // metres under the route that count as fallen
        float roofUpY = 0.2f;       // the car's up under this height counts as on its roof
        float roofTime = 1;         // seconds on its roof before it is put back
        float stuckTime = 3;        // seconds of asking to move ...
        float stuckDistance = 1;    // ... while moving less than this many metres
        float askThreshold = 0.1f;  // throttle or brake beyond this is asking to move
        float clearRadius = 5;      // metres another car must be from a put-back point
        int maxStepsBack = 3;       // waypoints further back tried when the last one is taken
    };

    // One step; true when the car must be put back now. Without a route, the roof and being
    // stuck count, and the distance is the grounded car's own.
    [[nodiscard]] bool Watch(WaypointCircuit* route, const Reading& r, const Tuning& tuning);

    // Where to put the car back: the last passed waypoint, or one before it when another car
    // stands there; facing along the route. Without a passed waypoint, the nearest route point.
    [[nodiscard]] RoutePoint PutBackPoint(WaypointCircuit& route, Vector3 position,
                                          const std::vector<Vector3>& otherCars,
                                          const Tuning& tuning);
    void PutBack(Vector3 position);  // the car now stands there: the watch starts over

    [[nodiscard]] float Driven() const noexcept { return driven_; }  // metres along the route

  private:
    float driven_ = 0;
    float routeDistance_ = 0;  // where the car was along the route last step
    bool measured_ = false;
    float lastOnTrack_ = 0;  // route distance where the car was last seen on the track
    bool onTrackSeen_ = false;
    float roofClock_ = 0;
    float stuckClock_ = 0;
    Vector3 stuckAnchor_{0, 0, 0};
};

}  // namespace bt
