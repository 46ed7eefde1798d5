#include "platform/racing/AiDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/racing/RaceHost.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WaypointCircuit.h"
#include "platform/runtime/Transform.h"

namespace bt {

namespace {
float SignedAngle(Vector3 from, Vector3 to) {
    from.y = 0;
    to.y = 0;
    if (glm::length(from) < 1e-5f || glm::length(to) < 1e-5f) return 0;
    from = glm::normalize(from);
    to = glm::normalize(to);
    return glm::degrees(
        std::atan2(glm::dot(glm::cross(from, to), Vector3(0, 1, 0)), glm::dot(from, to)));
}
}  // namespace

void AiDriver::Drive(Vehicle& car, float dt) {
    WaypointCircuit* route = WaypointCircuit::Positioning();
    RaceHost* host = RaceHost::Current();
    if (!route || route->Length() <= 0 || (host && !host->IsRaceStarted())) {
        car.SetInput(0, 0, false);
        return;
    }
    Transform& t = car.transform();
    Vector3 position = t.position();
    float speed = car.CurrentSpeed();
    float d = route->GetClosestDistance(position);

    // Steering: a point ahead that moves further out with speed.
    float steerAhead =
        config_.OffsetToSecondTargetPoint + speed * config_.SpeedFactorToSecondTargetPoint;
    if (!laneTaken_) {
        // Keep to the lane of the grid place, so cars side by side do not meet in the middle.
        RoutePoint p = route->GetRoutePoint(d);
        Vector3 right = glm::cross(Vector3(0, 1, 0), p.direction);
        lane_ = std::clamp(glm::dot(position - p.position, right), -3.0f, 3.0f);
        laneTaken_ = true;
    }
    RoutePoint aim = route->GetRoutePoint(d + std::max(2.0f, steerAhead));
    Vector3 target = aim.position + glm::cross(Vector3(0, 1, 0), aim.direction) * lane_;
    float angle = SignedAngle(t.forward(), target - position);
    float maxSteer = std::max(1.0f, car.GetCarConfig().MaxSteerAngle);
    float steer = std::clamp(angle / maxSteer * config_.SetSteerAngleSensitivity / 5, -1.0f, 1.0f);

    // Speed: the sharper the bend ahead, the closer to the minimum speed.
    float lookAhead = config_.OffsetToFirstTargetPoint +
                      speed * std::abs(config_.SpeedFactorToFirstTargetPoint) * 2;
    RoutePoint here = route->GetRoutePoint(d);
    RoutePoint ahead = route->GetRoutePoint(d + std::max(5.0f, lookAhead));
    float bend = std::abs(SignedAngle(here.direction, ahead.direction));
    float k = std::clamp(bend / std::max(1.0f, config_.LookAngleSppedFactor), 0.0f, 1.0f);
    float wanted = config_.MaxSpeed + (config_.MinSpeed - config_.MaxSpeed) * k;  // km/h
    float kmh = speed * 3.6f;
    float vertical;
    if (kmh < wanted) {
        vertical = std::clamp((wanted - kmh) * 0.1f * config_.AccelSensitivity, 0.2f, 1.0f);
    } else {
        vertical = -std::clamp((kmh - wanted) * 0.05f * config_.BrakeSensitivity, 0.0f, 1.0f);
    }
    // Pointing away from the route: slow down to turn.
    if (std::abs(angle) > 60 && kmh > config_.MinSpeed) vertical = -0.5f;

    // Stuck: back out, and when that does not help soon, reset onto the road.
    sinceReverse_ += dt;
    if (reverseTime_ > 0) {
        reverseTime_ -= dt;
        car.SetInput(-steer, -1, false);
        return;
    }
    if (speed < 1.0f)
        stuckTime_ += dt;
    else
        stuckTime_ = 0;
    if (stuckTime_ >= config_.ReverceWaitTime) {
        stuckTime_ = 0;
        if (mayReset && sinceReverse_ < config_.BetweenReverceTimeForReset + config_.ReverceTime) {
            car.ResetCar();
            sinceReverse_ = 1e9f;
        } else {
            reverseTime_ = config_.ReverceTime;
            sinceReverse_ = 0;
        }
    }
    car.SetInput(steer, vertical, false);
}

}  // namespace bt
