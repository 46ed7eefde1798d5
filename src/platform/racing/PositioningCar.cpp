/*
 * Turns a car's position into a running distance along the positioning route. Each fixed step
 * finds the closest route distance and adds the gap since the previous step to the total, which
 * the lap count is divided out of. The two finish calls share one flag, so whichever comes first
 * fixes the finish time and the other then does nothing.
 */
#include "platform/racing/PositioningCar.h"

#include <algorithm>
#include <cmath>

#include "platform/racing/Vehicle.h"
#include "platform/racing/WaypointCircuit.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kPositioningCarRegistered =
    Reflect<PositioningCar>("PositioningCar")
        .Property("ProgressDistance", &PositioningCar::ProgressDistance)
        .Property("IsFinished", &PositioningCar::IsFinished)
        .Register();

Vehicle* PositioningCar::Car() const {
    return FindComponent<Vehicle>();
}

int PositioningCar::LapsDone(int lapsCount) const {
    WaypointCircuit* route = WaypointCircuit::Positioning();
    if (!route || route->Length() <= 0) return 0;
    // On a route of length 1000, progress 2500 gives 2 laps; a car behind the start line at -20
    // floors to -1 and is clamped to 0.
    int laps = static_cast<int>(std::floor(progress_ / route->Length()));
    return std::clamp(laps, 0, std::max(0, lapsCount));
}

void PositioningCar::FixedUpdate() {
    Measure();
}

void PositioningCar::Measure() {
    WaypointCircuit* route = WaypointCircuit::Positioning();
    if (!route) return;
    float length = route->Length();
    if (length <= 0) return;
    float d = route->GetClosestDistance(transform().position());
    // The first reading has no earlier distance to take a gap from, so it sets the total itself:
    // on a route of length 1000, 980 becomes -20.
    if (!measured_) {
        // The grid stands behind the start line: a distance past half the route is behind it.
        progress_ = d > length * 0.5f ? d - length : d;
        measured_ = true;
    } else {
        progress_ += WaypointCircuit::Gap(routeDistance_, d, length);
    }
    routeDistance_ = d;
}

void PositioningCar::Finish(float raceTime) {
    if (finished_) return;
    finished_ = true;
    finishTime_ = raceTime;
    OnFinishRaceAction.Invoke();
}

void PositioningCar::ForceFinish(float raceTime) {
    if (finished_) return;
    finished_ = true;
    forced_ = true;
    finishTime_ = raceTime;
    OnForceFinishRaceAction.Invoke();
}

}  // namespace bt
