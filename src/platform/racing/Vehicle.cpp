#include "platform/racing/Vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/RaceHost.h"
#include "platform/racing/RaceMath.h"
#include "platform/racing/Settings.h"
#include "platform/racing/WaypointCircuit.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Random.h"
#include "platform/visual/Renderer.h"

namespace bt {

[[maybe_unused]] const bool kVehicleRegistered =
    Reflect<Vehicle>("Vehicle")
        .Field("carConfig", &Vehicle::carConfig)
        .Field("wheels", &Vehicle::wheels)
        .Field("bodyRenderers", &Vehicle::bodyRenderers)
        .Field("airDrag", &Vehicle::airDrag)
        .Field("downforce", &Vehicle::downforce)
        .Field("resetAfterUpsideDown", &Vehicle::resetAfterUpsideDown)
        .Field("carName", &Vehicle::carName)
        .Property("CurrentSpeed", &Vehicle::CurrentSpeed)
        .Property("SpeedInHour", &Vehicle::SpeedInHour)
        .Property("EngineRPM", &Vehicle::EngineRPM)
        .Property("CurrentGear", &Vehicle::CurrentGear)
        .Property("CurrentMaxSlip", &Vehicle::CurrentMaxSlip)
        .Method("ResetCar", &Vehicle::ResetCar)
        .Register();

namespace {

btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}

// Wheel rays that stand only on solid ground of the road layers: never on triggers (nitro
// pickups, ramp volumes) nor on the car's own parts.
class RoadRaycaster : public btVehicleRaycaster {
  public:
    RoadRaycaster(PhysicsWorld& physics, const btRigidBody* chassis, int roadMask)
        : physics_(&physics), chassis_(chassis), roadMask_(roadMask) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
            const RoadRaycaster* self = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (object == self->chassis_) return false;
                if (self->physics_->IsTrigger(object)) return false;
                if (self->chassis_ && object->getUserIndex2() != 0 &&
                    object->getUserIndex2() == self->chassis_->getUserIndex2())
                    return false;
                return (proxy->m_collisionFilterGroup & self->roadMask_) != 0;
            }
        } callback(from, to);
        callback.self = this;
        physics_->dynamicsWorld().rayTest(from, to, callback);
        int layer = -1;
        void* hit = nullptr;
        if (callback.hasHit()) {
            result.m_hitPointInWorld = callback.m_hitPointWorld;
            result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
            result.m_distFraction = callback.m_closestHitFraction;
            hit = const_cast<btCollisionObject*>(callback.m_collisionObject);
            int group = callback.m_collisionObject->getBroadphaseHandle()->m_collisionFilterGroup;
            for (int i = 0; i < 32; ++i) {
                if (group == (1 << i)) layer = i;
            }
        }
        layers.push_back(layer);
        return hit;
    }

    std::vector<int> layers;  // ground layer of each ray of the current update, in wheel order

  private:
    PhysicsWorld* physics_;
    const btRigidBody* chassis_;
    int roadMask_;
};

struct VehicleEntry {
    btRigidBody* chassis = nullptr;
    std::unique_ptr<RoadRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
};

// The ray-cast vehicles of one world, kept outside the components so they stay copyable.
class VehiclePhysics {
  public:
    explicit VehiclePhysics(World&) {}
    std::map<const Vehicle*, VehicleEntry> entries;
};

}  // namespace

Vehicle::Vehicle(const Vehicle& other)
    : Component(other),
      carConfig(other.carConfig),
      wheels(other.wheels),
      bodyRenderers(other.bodyRenderers),
      airDrag(other.airDrag),
      downforce(other.downforce),
      resetAfterUpsideDown(other.resetAfterUpsideDown),
      carName(other.carName),
      OnBackFireAction(),
      OnResetAction() {}

void Vehicle::Awake() {
    wheelRest_.clear();
    wheelRestRotation_.clear();
    for (const auto& w : wheels) {
        wheelRest_.push_back(w ? w->transform().localPosition : Vector3{0, 0, 0});
        wheelRestRotation_.push_back(w ? w->transform().localRotation : Quaternion{1, 0, 0, 0});
    }
    if (auto regime = WorldLoading::RegimeSettingsInForce()) {
        ApplyWheelConfigs(regime->FrontWheelsConfig(), regime->RearWheelsConfig());
    } else {
        ApplyWheelConfigs(WheelConfig{}, WheelConfig{});
    }
    gear_ = 1;
    engineRpm_ = carConfig.MinRPM;
}

void Vehicle::ApplyWheelConfigs(const WheelConfig& front, const WheelConfig& rear) {
    front_ = front;
    rear_ = rear;
    if (auto* physics = world().FindService<VehiclePhysics>()) physics->entries.erase(this);
}

void Vehicle::OnDisable() {
    if (auto* physics = world().FindService<VehiclePhysics>()) physics->entries.erase(this);
}

void Vehicle::OnDestroy() {
    if (auto* physics = world().FindService<VehiclePhysics>()) physics->entries.erase(this);
}

Rigidbody* Vehicle::RB() const {
    return GetComponent<Rigidbody>();
}

void Vehicle::SetInput(float horizontal, float vertical, bool handBrake) {
    inputHorizontal_ = std::clamp(horizontal, -1.0f, 1.0f);
    inputVertical_ = std::clamp(vertical, -1.0f, 1.0f);
    handBrake_ = handBrake;
}

float Vehicle::CurrentSpeed() const {
    Rigidbody* rb = RB();
    return rb ? glm::length(rb->velocity()) : 0;
}

float Vehicle::VelocityAngle() const {
    Rigidbody* rb = RB();
    if (!rb) return 0;
    Vector3 v = rb->velocity();
    v.y = 0;
    Vector3 f = transform().forward();
    f.y = 0;
    if (glm::length(v) < 0.1f || glm::length(f) < 1e-4f) return 0;
    v = glm::normalize(v);
    f = glm::normalize(f);
    float s = glm::dot(glm::cross(f, v), Vector3(0, 1, 0));
    return glm::degrees(std::atan2(s, glm::dot(f, v)));
}

int Vehicle::WheelGroundLayer(int wheel) const {
    if (wheel < 0 || wheel >= kWheelCount) return -1;
    return groundLayer_[wheel];
}

bool Vehicle::IsGrounded() const {
    return std::any_of(std::begin(groundLayer_), std::end(groundLayer_),
                       [](int l) { return l >= 0; });
}

float Vehicle::GearRatio(int gear) const {
    if (gear < 0) return -std::max(0.1f, carConfig.ReversGearRatio);
    if (gear == 0 || carConfig.GearsRatio.empty()) return gear == 0 ? 0 : 1;
    size_t i = std::min(static_cast<size_t>(gear - 1), carConfig.GearsRatio.size() - 1);
    return carConfig.GearsRatio[i];
}

void Vehicle::FixedUpdate() {
    Drive(Time::fixedDeltaTime());
}

void Vehicle::Drive(float dt) {
    Rigidbody* rb = RB();
    if (!rb || wheelRest_.size() < kWheelCount) return;
    PhysicsWorld& physics = world().Service<PhysicsWorld>();
    btRigidBody* body = physics.BulletBody(*rb);
    if (!body) return;
    VehiclePhysics& registry = world().Service<VehiclePhysics>();
    VehicleEntry& entry = registry.entries[this];
    if (entry.chassis != body || !entry.vehicle) {
        // (Re)build the ray-cast vehicle on the current Bullet body.
        entry = VehicleEntry{};
        entry.chassis = body;
        int roadMask = Settings::Instance().GetLayerSettings().RoadMask;
        entry.raycaster = std::make_unique<RoadRaycaster>(physics, body, roadMask);
        entry.vehicle =
            std::make_unique<btRaycastVehicle>(entry.tuning, body, entry.raycaster.get());
        entry.vehicle->setCoordinateSystem(0, 1, 2);
        body->setActivationState(DISABLE_DEACTIVATION);
        float mass = std::max(1.0f, rb->mass);
        for (int i = 0; i < kWheelCount; ++i) {
            const WheelConfig& w = i < 2 ? front_ : rear_;
            float stiffness = w.spring / mass;
            btRaycastVehicle::btVehicleTuning t;
            t.m_suspensionStiffness = stiffness;
            t.m_suspensionCompression = 0.3f * 2 * std::sqrt(stiffness) * (w.damper / 4500.0f);
            t.m_suspensionDamping = 0.5f * 2 * std::sqrt(stiffness) * (w.damper / 4500.0f);
            t.m_maxSuspensionTravelCm = w.suspensionDistance * 100 * 1.5f;
            t.m_frictionSlip = std::max(w.forwardFriction, w.sidewaysFriction);
            t.m_maxSuspensionForce = mass * 9.81f * 4;
            Vector3 connection = wheelRest_[static_cast<size_t>(i)] - rb->centerOfMass +
                                 Vector3(0, w.suspensionDistance, 0);
            btWheelInfo& info =
                entry.vehicle->addWheel(Bt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                        w.suspensionDistance, w.radius, t, i < 2);
            info.m_rollInfluence = 0.05f;
        }
    }
    btRaycastVehicle& car = *entry.vehicle;

    // --- input: a race that has not started holds every car on its brakes
    float horizontal = inputHorizontal_, vertical = inputVertical_;
    bool handBrake = handBrake_;
    RaceHost* host = RaceHost::Current();
    if (host && !host->IsRaceStarted()) {
        vertical = 0;
        handBrake = true;
    }

    Vector3 velocity = rb->velocity();
    Vector3 forward = transform().forward();
    float forwardSpeed = glm::dot(velocity, forward);
    float speed = glm::length(velocity);
    distance_ += speed * dt;

    // --- steering, narrowed with speed by the regime
    auto regime = WorldLoading::RegimeSettingsInForce();
    float factor = 1;
    if (regime && regime->EnableSteerAngleMultiplier()) {
        float t = std::clamp(speed * 3.6f / std::max(1.0f, regime->MaxSpeedForMinAngleMultiplier()),
                             0.0f, 1.0f);
        factor = regime->MaxSteerAngleMultiplier() +
                 (regime->MinSteerAngleMultiplier() - regime->MaxSteerAngleMultiplier()) * t;
    }
    float changeSpeed = regime ? regime->SteerAngleChangeSpeed() : 1;
    float targetSteer = horizontal * carConfig.MaxSteerAngle * factor;
    float maxDelta = std::max(1.0f, carConfig.MaxSteerAngle) * 5 * changeSpeed * dt;
    steerAngle_ += std::clamp(targetSteer - steerAngle_, -maxDelta, maxDelta);
    car.setSteeringValue(glm::radians(steerAngle_), 0);
    car.setSteeringValue(glm::radians(steerAngle_), 1);

    // --- gearbox
    float radius = std::max(0.05f, rear_.radius);
    float wheelRpm = forwardSpeed / (2 * glm::pi<float>() * radius) * 60;
    int gearCount = std::max(1, static_cast<int>(carConfig.GearsRatio.size()));
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    float forwardSlip = 0;
    for (int i = 0; i < car.getNumWheels(); ++i)
        forwardSlip = std::max(forwardSlip, 1 - car.getWheelInfo(i).m_skidInfo);
    if (carConfig.AutomaticGearBox) {
        if (vertical < 0 && forwardSpeed < 1)
            gear_ = -1;
        else if (vertical > 0 && gear_ <= 0 && forwardSpeed > -1)
            gear_ = 1;
        // Shift points stay under the cut-off, which a lowered MaxRPM brings down.
        float cutOffLimit = std::min(carConfig.CutOffRPM, carConfig.MaxRPM * 0.97f);
        float upAt = std::min(carConfig.RpmToNextGear, cutOffLimit * 0.96f);
        float downAt = std::min(carConfig.RpmToPrevGear, upAt * 0.7f);
        if (gear_ >= 1 && shiftTimer_ <= 0) {
            float rpmInGear = std::abs(wheelRpm) * GearRatio(gear_) * carConfig.MainRatio;
            if (rpmInGear > upAt && gear_ < gearCount &&
                forwardSlip < carConfig.MaxForwardSlipToBlockChangeGear) {
                ++gear_;
                shiftTimer_ = 0.3f;
            } else if (rpmInGear < downAt && gear_ > 1) {
                --gear_;
                shiftTimer_ = 0.3f;
            }
        }
    }

    // --- engine
    float ratio = GearRatio(gear_) * carConfig.MainRatio;
    float throttle = gear_ >= 0 ? std::max(0.0f, vertical) : std::max(0.0f, -vertical);
    float targetRpm = std::abs(wheelRpm * ratio);
    if (gear_ == 0) targetRpm = carConfig.MinRPM + throttle * (carConfig.MaxRPM - carConfig.MinRPM);
    targetRpm =
        std::clamp(targetRpm, carConfig.MinRPM, std::max(carConfig.MinRPM, carConfig.MaxRPM));
    float lerp = std::clamp(carConfig.RpmEngineToRpmWheelsLerpSpeed * dt, 0.0f, 1.0f);
    engineRpm_ += (targetRpm - engineRpm_) * lerp;
    float cutOff = std::min(carConfig.CutOffRPM, carConfig.MaxRPM * 0.97f);
    cutOffTimer_ = std::max(0.0f, cutOffTimer_ - dt);
    if (cutOffTimer_ <= 0 && engineRpm_ >= cutOff && throttle > 0) {
        cutOffTimer_ = carConfig.CutOffTime;
        engineRpm_ -= carConfig.CutOffOffsetRPM;
        if (Random::Value() < carConfig.ProbabilityBackfire) OnBackFireAction.Invoke();
    }
    float curve = carConfig.MotorTorqueFromRpmCurve.length() > 0
                      ? carConfig.MotorTorqueFromRpmCurve.Evaluate(engineRpm_ /
                                                                   std::max(1.0f, carConfig.MaxRPM))
                      : 1;
    float torque = cutOffTimer_ > 0 ? 0 : carConfig.MaxMotorTorque * curve * throttle;
    float wheelForce = torque * ratio / radius;
    int driven = carConfig.DriveType == DriveType::AWD ? 4 : 2;
    for (int i = 0; i < kWheelCount; ++i) {
        bool front = i < 2;
        bool drives = carConfig.DriveType == DriveType::AWD ||
                      (carConfig.DriveType == DriveType::FWD && front) ||
                      (carConfig.DriveType == DriveType::RWD && !front);
        car.applyEngineForce(drives ? wheelForce / driven : 0, i);
    }

    // --- brakes: the pedal against the motion, the hand brake on the rear axle
    float brakeImpulse = carConfig.MaxBrakeTorque / radius * dt / 2;
    float pedal = 0;
    if (gear_ >= 1 && vertical < 0 && forwardSpeed > 0.5f) pedal = -vertical;
    if (gear_ < 0 && vertical > 0 && forwardSpeed < -0.5f) pedal = vertical;
    bool braking = false;
    int brakingMask = Settings::Instance().GetLayerSettings().BrakingGroundMask;
    for (int i = 0; i < kWheelCount; ++i) {
        float brake = pedal * brakeImpulse;
        if (throttle <= 0 && pedal <= 0) brake = brakeImpulse * 0.05f;  // engine braking
        if (handBrake && i >= 2) brake = brakeImpulse * 2;
        if (groundLayer_[i] >= 0 && (brakingMask & (1 << groundLayer_[i])) &&
            speed * 3.6f > carConfig.TargetSpeedIfBrakingGround) {
            brake = std::max(brake, brakeImpulse * 0.5f);
            braking = true;
        }
        car.setBrake(brake, i);
        const WheelConfig& w = i < 2 ? front_ : rear_;
        float grip = std::max(w.forwardFriction, w.sidewaysFriction);
        if (handBrake && i >= 2 && regime) grip *= regime->HandBrakeSidewaysStiffness();
        car.getWheelInfo(i).m_frictionSlip = grip;
    }
    (void)braking;

    // --- air: drag always, downforce on the ground
    rb->AddForce(-velocity * speed * airDrag);
    entry.raycaster->layers.clear();
    car.updateVehicle(dt);
    for (int i = 0; i < kWheelCount; ++i) {
        groundLayer_[i] = i < static_cast<int>(entry.raycaster->layers.size()) &&
                                  car.getWheelInfo(i).m_raycastInfo.m_isInContact
                              ? entry.raycaster->layers[static_cast<size_t>(i)]
                              : -1;
    }
    if (IsGrounded()) rb->AddForce(-transform().up() * speed * speed * downforce);

    // --- slip: the larger of skidding and sliding sideways, per grounded wheel
    maxSlip_ = 0;
    maxSlipWheel_ = 0;
    float sideways = std::abs(glm::dot(velocity, transform().right()));
    for (int i = 0; i < kWheelCount; ++i) {
        if (groundLayer_[i] < 0) continue;
        float slip = std::max(1 - car.getWheelInfo(i).m_skidInfo, sideways / 10);
        if (slip > maxSlip_) {
            maxSlip_ = slip;
            maxSlipWheel_ = i;
        }
    }

    // --- wheel visuals follow the ray-cast wheels
    for (int i = 0; i < kWheelCount && i < static_cast<int>(wheels.size()); ++i) {
        GameObject* w = wheels[static_cast<size_t>(i)].Get();
        if (!w) continue;
        car.updateWheelTransform(i, true);
        const btWheelInfo& info = car.getWheelInfo(i);
        float travel = info.m_raycastInfo.m_suspensionLength;
        const WheelConfig& cfg = i < 2 ? front_ : rear_;
        Vector3 rest = wheelRest_[static_cast<size_t>(i)];
        w->transform().localPosition = rest + Vector3(0, cfg.suspensionDistance - travel, 0);
        w->transform().localRotation =
            glm::angleAxis(glm::radians(i < 2 ? steerAngle_ : 0.0f), Vector3(0, 1, 0)) *
            glm::angleAxis(info.m_rotation, Vector3(1, 0, 0)) *
            wheelRestRotation_[static_cast<size_t>(i)];
    }

    // --- a car on its roof is put back on the road
    if (transform().up().y < 0.2f) {
        upsideDownTime_ += dt;
        if (upsideDownTime_ >= resetAfterUpsideDown) ResetCar();
    } else {
        upsideDownTime_ = 0;
    }

    for (VehicleStepListener* listener : gameObject().GetComponents<VehicleStepListener>()) {
        if (listener->isActiveAndEnabled()) listener->CustomFixedUpdate();
    }
}

void Vehicle::ResetCar() {
    Rigidbody* rb = RB();
    Vector3 position = transform().position();
    Vector3 direction = transform().forward();
    direction.y = 0;
    if (WaypointCircuit* route = WaypointCircuit::Positioning()) {
        RoutePoint p = route->GetRoutePoint(route->GetClosestDistance(position));
        position = p.position;
        direction = p.direction;
    }
    direction.y = 0;
    if (glm::length(direction) < 1e-4f) direction = {0, 0, 1};
    direction = glm::normalize(direction);
    Quaternion rotation = RaceMath::LookRotation(direction);
    position.y += 0.5f;
    if (rb) {
        rb->SetPosition(position);
        rb->SetRotation(rotation);
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    } else {
        transform().SetPosition(position);
        transform().SetRotation(rotation);
    }
    upsideDownTime_ = 0;
    steerAngle_ = 0;
    gear_ = 1;
    OnResetAction.Invoke();
}

void Vehicle::SetColor(const CarColorPreset& color) {
    if (!color.m_Valid) return;
    for (const auto& o : bodyRenderers) {
        if (!o) continue;
        for (Renderer* r : o->GetComponents<Renderer>()) {
            r->material.color = color.m_Color;
            r->material.smoothness = color.m_Smoothness;
        }
    }
}

}  // namespace bt
