#include "platform/racing/AiDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/racing/RaceHost.h"
#include "platform/racing/RaceMath.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WaypointCircuit.h"
#include "platform/runtime/Transform.h"
#include "platform/services/Random.h"

namespace bt {

namespace {

constexpr Vector3 kUp{0, 1, 0};

using RaceMath::SignedAngle;

// Metres right of the route's centre line at a route distance.
float LateralOf(WaypointCircuit& route, float distance, Vector3 position) {
    RoutePoint p = route.GetRoutePoint(distance);
    return glm::dot(position - p.position, glm::cross(kUp, p.direction));
}

constexpr float kCarWidthRoom = 2.4f;   // centre to centre, sideways, under which two cars meet
constexpr float kTouching = 2.0f;       // sideways, centre to centre: their sides meet
constexpr float kNoseToTail = 5.2f;     // centre to centre, along, at which it brakes hard
constexpr float kAlongsideRoom = 3.6f;  // sideways, centre to centre, from a car alongside ...
constexpr float kAlongsideKeep = 3.8f;  // ... and where it then keeps to
constexpr float kRoomToTurnOut = 9.0f;  // behind a standing car, to pass it from a standstill
constexpr float kNearBy = 12;           // metres ahead within which it also looks from where it is
constexpr float kLaunchTime = 4;        // seconds from the start the pack keeps its lanes
constexpr float kSeeAhead = 15;         // metres along the route it minds the cars over ...
constexpr float kSeeAheadPerSpeed = 1.2f;  // ... and these more per metre per second
constexpr float kBendStep = 5;             // metres between the points it reads the bends at
constexpr int kBendPoints = 16;

}  // namespace

AiSkill AiSkill::Draw() {
    AiSkill s;
    s.topSpeed = Random::Range(0.8f, 1.02f);
    s.cornerSpeed = Random::Range(0.82f, 1.05f);
    s.brakePoint = Random::Range(0.85f, 1.1f);
    s.line = Random::Range(-1.5f, 1.5f);
    return s;
}

AiDriver::Traffic AiDriver::LookAhead(Vehicle& car, WaypointCircuit& route, float distance,
                                      float lateral) {
    Traffic traffic;
    RaceHost* host = RaceHost::Current();
    if (!host) return traffic;
    host->RaceCarsInto(cars_);
    float length = route.Length();
    float sight = kSeeAhead + car.CurrentSpeed() * kSeeAheadPerSpeed;
    Vector3 position = car.transform().position();
    Vector3 right = glm::cross(kUp, route.GetRoutePoint(distance).direction);
    for (Vehicle* other : cars_) {
        if (!other || other == &car) continue;
        Vector3 at = other->transform().position();
        float d = route.GetClosestDistance(at);
        float gap = WaypointCircuit::Gap(distance, d, length);
        if (gap < -kNoseToTail || gap > sight) continue;
        float side = LateralOf(route, d, at);
        float speed = other->CurrentSpeed();
        // Sideways apart along the route; near it, in a bend, also as seen from here: the
        // nearer of the two counts.
        float apart = std::abs(side - lateral);
        if (gap < kNearBy) apart = std::min(apart, std::abs(glm::dot(at - position, right)));
        // Alongside a moving car: keep a car's width of air between them, on the side it is
        // on (one at a standstill it passes as any car ahead).
        if (gap < kNoseToTail && apart < kAlongsideRoom && speed >= 3) {
            float away = lateral >= side ? 1.0f : -1.0f;
            traffic.alongside = true;
            traffic.keepLane = std::clamp(side + away * kAlongsideKeep, -kPassReach, kPassReach);
        }
        if (std::abs(gap) < kNoseToTail + 1 && apart < 2 * kAlongsideRoom) traffic.beside = true;
        if (gap <= 0) continue;
        // Never into one: while their paths overlap, no faster than it, less the closer it is;
        // behind one at a standstill it keeps the room to turn out past it.
        if (apart < kCarWidthRoom + 0.2f) {
            float stopGap = speed < 3 ? kRoomToTurnOut : kNoseToTail;
            float follow = speed + (gap - stopGap) * 0.6f;
            // Edging past it once partly out; too close behind it, it brakes whatever it does.
            if (passingTime_ > 0 && apart > 1.4f) follow = std::max(follow, 2.5f);
            if (gap <= kNoseToTail + 1 && apart < kTouching) follow = speed - 2;
            traffic.limit = std::min(traffic.limit, follow);
        }
        // The one to pass: the nearest where it is now or where it steers for.
        if (apart >= kCarWidthRoom && std::abs(side - lane_) >= kCarWidthRoom) continue;
        if (traffic.blocked && gap >= traffic.gap) continue;
        traffic.blocked = true;
        traffic.gap = gap;
        traffic.speed = speed;
        traffic.lateral = side;
    }
    return traffic;
}

bool AiDriver::LaneIsClear(Vehicle& car, WaypointCircuit& route, float distance, float lane) {
    float length = route.Length();
    for (Vehicle* other : cars_) {
        if (!other || other == &car) continue;
        Vector3 at = other->transform().position();
        float d = route.GetClosestDistance(at);
        float gap = WaypointCircuit::Gap(distance, d, length);
        if (gap < -6 || gap > kSeeAhead + car.CurrentSpeed() * kSeeAheadPerSpeed) continue;
        // One ahead going about as fast as it goes now is no obstacle: it follows that one.
        if (gap > 6 && other->CurrentSpeed() > car.CurrentSpeed() - 1) continue;
        if (std::abs(LateralOf(route, d, at) - lane) < kCarWidthRoom) return false;
    }
    return true;
}

bool AiDriver::Unstick(Vehicle& car, float speed, float steer, float dt) {
    sinceReverse_ += dt;
    if (reverseTime_ > 0) {
        reverseTime_ -= dt;
        car.SetInput(-steer, -0.5f, false);  // backs out gently, to try again
        return true;
    }
    stuckTime_ = speed < 1.0f ? stuckTime_ + dt : 0;
    if (stuckTime_ < config_.ReverceWaitTime) return false;
    stuckTime_ = 0;
    if (mayReset && sinceReverse_ < config_.BetweenReverceTimeForReset + config_.ReverceTime) {
        car.ResetCar();
        sinceReverse_ = 1e9f;
        return false;
    }
    reverseTime_ = config_.ReverceTime;
    sinceReverse_ = 0;
    return false;
}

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
    float lateral = LateralOf(*route, d, position);
    if (!laneTaken_) {
        lane_ = std::clamp(lateral, -kRoadReach, kRoadReach);  // leaves its grid place straight
        laneTaken_ = true;
    }

    // The fastest it may go: its top speed, the bends ahead (each at the speed its grip takes
    // it round, braked for over the distance to it), and a slower car ahead in its path.
    float top = config_.MaxSpeed * skill_.topSpeed / 3.6f;  // m/s
    float floor = config_.MinSpeed / 3.6f;
    float grip = config_.CornerGrip * skill_.cornerSpeed;
    float braking = config_.Braking * skill_.brakePoint;
    float wanted = top;
    for (int i = 1; i <= kBendPoints; ++i) {
        float s = kBendStep * static_cast<float>(i);
        Vector3 before = route->GetRoutePoint(d + s - kBendStep).direction;
        Vector3 after = route->GetRoutePoint(d + s + kBendStep).direction;
        float turn = glm::radians(std::abs(SignedAngle(before, after)));
        if (turn < 1e-3f) continue;
        float radius = 2 * kBendStep / turn;
        float corner = std::max(floor, std::sqrt(grip * radius));
        wanted = std::min(wanted, std::sqrt(corner * corner + 2 * braking * (s - kBendStep)));
    }

    // Off the grid the pack first spreads out in its lanes; then each keeps to its own line.
    sinceStart_ += dt;
    bool launching = sinceStart_ < kLaunchTime;
    float desired = launching ? lane_ : skill_.line;
    if (passingTime_ > 0) {
        passingTime_ -= dt;
        desired = passLane_;
    }
    Traffic ahead = LookAhead(car, *route, d, lateral);
    if (ahead.blocked) {
        // Slower than it would go: pass on the side with room, else hold back behind.
        bool slower =
            launching ? ahead.speed < 3 : ahead.speed < std::min(wanted, speed + 2) - 0.5f;
        if (slower) {
            float best = 1e9f;
            for (float side : {-1.0f, 1.0f}) {
                float lane =
                    std::clamp(ahead.lateral + side * kPassingRoom, -kPassReach, kPassReach);
                if (std::abs(lane - ahead.lateral) < kCarWidthRoom + 0.3f) continue;
                if (!LaneIsClear(car, *route, d, lane)) continue;
                if (std::abs(lane - lateral) < std::abs(best - lateral)) best = lane;
            }
            if (best < 1e8f) {
                passLane_ = best;
                passingTime_ = 2.5f;
                desired = best;
            }
        }
    }
    wanted = std::min(wanted, ahead.limit);
    // A pass lasts until it is clear of the car beside it.
    if (passingTime_ > 0 && ahead.beside) passingTime_ = std::max(passingTime_, 0.6f);
    if (ahead.alongside && passingTime_ <= 0) desired = ahead.keepLane;  // a pass chose its lane
    if (finished_) {
        sinceFinish_ += dt;
        desired = skill_.line < 0 ? -kRoadReach : kRoadReach;
        wanted = std::min(wanted, std::max(0.0f, 16 - sinceFinish_ * 4));
        if (wanted <= 0 && speed < 0.5f) {
            car.SetInput(0, 0, true);  // parked
            return;
        }
    }
    float laneRate = (passingTime_ > 0 ? 3.5f : 1.5f) * dt;
    lane_ += std::clamp(desired - lane_, -laneRate, laneRate);

    // Steering: a point on its lane ahead that moves further out with speed.
    float steerAhead =
        config_.OffsetToSecondTargetPoint + speed * config_.SpeedFactorToSecondTargetPoint;
    // Turning out past a car close ahead wants a nearer point: it swings out in the room there.
    if (passingTime_ > 0 && ahead.blocked && ahead.gap < 12)
        steerAhead = std::min(steerAhead, 6.0f);
    float reach = std::max(2.0f, steerAhead);
    RoutePoint aim = route->GetRoutePoint(d + reach);
    // Steering for a point ahead cuts a bend by about reach x turn / 8: aim that much wide.
    RoutePoint here = route->GetRoutePoint(d);
    Vector3 hereRight = glm::cross(kUp, here.direction);
    float turn = glm::radians(std::abs(SignedAngle(here.direction, aim.direction)));
    float inside = glm::dot(aim.direction - here.direction, hereRight) > 0 ? 1.0f : -1.0f;
    float aimLane = lane_ - inside * reach * turn / 8;
    Vector3 target = aim.position + glm::cross(kUp, aim.direction) * aimLane;
    float angle = SignedAngle(t.forward(), target - position);
    float maxSteer = std::max(1.0f, car.GetCarConfig().MaxSteerAngle);
    float steer = std::clamp(angle / maxSteer * config_.SetSteerAngleSensitivity / 5, -1.0f, 1.0f);

    // Along its heading: braking at a standstill would select reverse, so it only waits there.
    Rigidbody* body = car.RB();
    float forward = body ? glm::dot(body->velocity(), t.forward()) : speed;
    float vertical;
    if (forward < wanted) {
        vertical = std::clamp((wanted - forward) * 0.36f * config_.AccelSensitivity, 0.2f, 1.0f);
        if (wanted < 0.3f) vertical = 0;
    } else if (forward > 0.5f) {
        vertical = -std::clamp((forward - wanted) * 0.4f * config_.BrakeSensitivity, 0.0f, 1.0f);
    } else {
        vertical = 0;
    }
    // Pointing away from the route: slow down to turn.
    if (std::abs(angle) > 60 && speed > floor) vertical = -0.5f;

    if (Unstick(car, speed, steer, dt)) return;
    car.SetInput(steer, vertical, false);
}

}  // namespace bt
