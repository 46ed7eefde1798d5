#include "platform/racing/Vehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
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
        .Field("resetCueTime", &Vehicle::resetCueTime)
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

// Where a ray from `from` to `to` enters a box, as a share of the ray, and the face's outward
// normal; false when it misses the box or starts inside it. The slab test in the box's frame
// is exact, where the physics engine's general convex cast closes in on the face in steps.
bool EnterBox(const btBoxShape& box, const btTransform& pose, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 origin = (from - pose.getOrigin()) * basis;  // into the box's frame
    const btVector3 direction = (to - from) * basis;
    btScalar enter = 0, leave = 1;
    int enterAxis = -1;
    btScalar enterSide = 0;
    for (int axis = 0; axis < 3; ++axis) {
        btScalar o = origin[axis], d = direction[axis], h = half[axis];
        if (d == 0) {
            if (o < -h || o > h) return false;
            continue;
        }
        btScalar near = (-h - o) / d, far = (h - o) / d;
        btScalar side = -1;
        if (near > far) {
            std::swap(near, far);
            side = 1;
        }
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSide = side;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    if (enterAxis < 0) return false;  // starts inside (or on) the box: no face to stand on
    btVector3 local(0, 0, 0);
    local[enterAxis] = enterSide;
    fraction = enter;
    normal = basis * local;
    return true;
}

// Wheel rays that stand only on solid ground of the road layers: never on triggers (nitro
// pickups, ramp volumes) nor on the car's own parts. Each car keeps the track's pieces around
// it that a wheel may stand on, found through the broadphase and found again once a ray leaves
// the room they were found for or the track's pieces change; the bodies (the other cars) are
// looked at on every ray. The track's boxes (nearly every test) are met by the exact slab
// test, anything else (another car's body) by the physics engine's own test of one object.
class RoadRaycaster : public btVehicleRaycaster {
  public:
    RoadRaycaster(PhysicsWorld& physics, const btRigidBody* chassis, int roadMask)
        : physics_(&physics), chassis_(chassis), roadMask_(roadMask) {
        ground_.reserve(kGroundRoom);
    }

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        FindGroundAround(lo, hi);
        WheelRay ray{from, to};
        for (const GroundPiece& piece : ground_) {
            if (ray.fraction == 0) break;  // nothing can come nearer
            if (TestAabbAgainstAabb2(lo, hi, piece.lo, piece.hi)) ray.TestShape(*piece.object);
        }
        const auto& bodies = physics_->dynamicsWorld().getNonStaticRigidBodies();
        for (int i = 0; i < bodies.size(); ++i) {
            const btRigidBody* body = bodies[i];
            const btBroadphaseProxy* proxy = body->getBroadphaseHandle();
            if (proxy && StandsOn(*body, *proxy)) ray.Test(*body, lo, hi);
        }
        int layer = -1;
        void* hit = nullptr;
        if (ray.hit) {
            result.m_hitPointInWorld.setInterpolate3(from, to, ray.fraction);
            result.m_hitNormalInWorld = ray.normal.normalized();
            result.m_distFraction = ray.fraction;
            hit = const_cast<btCollisionObject*>(ray.hit);
            // A piece's group is the one bit of its layer.
            const auto group =
                static_cast<unsigned>(ray.hit->getBroadphaseHandle()->m_collisionFilterGroup);
            if (std::has_single_bit(group)) layer = std::countr_zero(group);
        }
        layers.push_back(layer);
        return hit;
    }

    std::vector<int> layers;  // ground layer of each ray of the current update, in wheel order

  private:
    static constexpr btScalar kGroundReach = 12;  // metres around a ray the list is found for
    static constexpr size_t kGroundRoom = 64;     // pieces the list has room for from the start

    // One ray; keeps the nearest hit, the first of equal ones.
    struct WheelRay {
        btVector3 from, to;
        btScalar fraction = 1;
        btVector3 normal{0, 1, 0};
        const btCollisionObject* hit = nullptr;

        void Test(const btCollisionObject& object, const btVector3& lo, const btVector3& hi) {
            if (fraction == 0) return;  // nothing can come nearer
            const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
            if (!proxy || !TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) return;
            TestShape(object);
        }

        // The object's shape itself, its bounds already known to meet the ray's.
        void TestShape(const btCollisionObject& object) {
            const btCollisionShape* shape = object.getCollisionShape();
            if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                btScalar f = 1;
                btVector3 n;
                if (EnterBox(*static_cast<const btBoxShape*>(shape), object.getWorldTransform(),
                             from, to, f, n) &&
                    f < fraction) {
                    fraction = f;
                    normal = n;
                    hit = &object;
                }
                return;
            }
            btCollisionWorld::ClosestRayResultCallback single(from, to);
            single.m_closestHitFraction = fraction;
            btTransform start = btTransform::getIdentity(), end = btTransform::getIdentity();
            start.setOrigin(from);
            end.setOrigin(to);
            btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(&object),
                                            shape, object.getWorldTransform(), single);
            if (single.hasHit() && single.m_closestHitFraction < fraction) {
                fraction = single.m_closestHitFraction;
                normal = single.m_hitNormalWorld;
                hit = &object;
            }
        }
    };

    // The solid standalone pieces of the road layers whose bounds meet the room around a ray,
    // kept while the rays stay in that room and the physics world's pieces stay as they were.
    void FindGroundAround(const btVector3& lo, const btVector3& hi) {
        if (groundVersion_ == physics_->standaloneVersion() && lo.x() >= roomLo_.x() &&
            lo.y() >= roomLo_.y() && lo.z() >= roomLo_.z() && hi.x() <= roomHi_.x() &&
            hi.y() <= roomHi_.y() && hi.z() <= roomHi_.z())
            return;
        struct Collect : btBroadphaseAabbCallback {
            RoadRaycaster* self = nullptr;
            bool process(const btBroadphaseProxy* proxy) override {
                auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // Standalone pieces only: bodies come and go without the pieces' version.
                if (object->isStaticObject() && !btRigidBody::upcast(object) &&
                    self->StandsOn(*object, *proxy))
                    self->ground_.push_back({object, proxy->m_aabbMin, proxy->m_aabbMax});
                return true;
            }
        } collect;
        collect.self = this;
        groundVersion_ = physics_->standaloneVersion();
        btVector3 reach(kGroundReach, kGroundReach, kGroundReach);
        roomLo_ = lo - reach;
        roomHi_ = hi + reach;
        ground_.clear();
        physics_->dynamicsWorld().getBroadphase()->aabbTest(roomLo_, roomHi_, collect);
    }

    [[nodiscard]] bool StandsOn(const btCollisionObject& object,
                                const btBroadphaseProxy& proxy) const {
        if (&object == chassis_) return false;
        if (physics_->IsTrigger(&object)) return false;
        if (chassis_ && object.getUserIndex2() != 0 &&
            object.getUserIndex2() == chassis_->getUserIndex2())
            return false;
        return (proxy.m_collisionFilterGroup & roadMask_) != 0;
    }

    PhysicsWorld* physics_;
    const btRigidBody* chassis_;
    int roadMask_;
    // A piece and its bounds, which stay as they are while the pieces' version does.
    struct GroundPiece {
        const btCollisionObject* object;
        btVector3 lo, hi;
    };
    std::vector<GroundPiece> ground_;
    long long groundVersion_ = -1;
    btVector3 roomLo_{0, 0, 0}, roomHi_{0, 0, 0};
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
      resetCueTime(other.resetCueTime),
      carName(other.carName),
      tuning(other.tuning),
      OnBackFireAction(),
      OnResetAction() {}

void Vehicle::Awake() {
    constexpr size_t kRoomForCars = 8;  // a put-back in the race allocates nothing
    raceCars_.reserve(kRoomForCars);
    otherCars_.reserve(kRoomForCars);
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
    if (cueClock_ > 0) BlinkAfterReset(cueClock_);  // never left hidden
}

void Vehicle::OnDestroy() {
    if (auto* physics = world().FindService<VehiclePhysics>()) physics->entries.erase(this);
}

Rigidbody* Vehicle::RB() const {
    return body_.Of(sceneObject());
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
    Drive(Time::stepSeconds());
}

// What the steps of one fixed step share: the physics engine's vehicle, the input after the race's
// hold, the motion read at the start, and the gearbox's figures for the engine and the brakes.
struct Vehicle::DriveStep {
    float dt = 0;
    Rigidbody* rb = nullptr;
    VehicleEntry* entry = nullptr;
    float horizontal = 0, vertical = 0;
    bool handBrake = false;
    Vector3 velocity{0, 0, 0};
    float forwardSpeed = 0;
    float speed = 0;
    std::shared_ptr<const RegimeSettings> regime;
    float radius = 0;    // of the rear wheels, never below the tuning's minimum
    float wheelRpm = 0;  // as the rear wheels turn at the forward speed
    float throttle = 0;  // 0..1 in the gear's direction

    [[nodiscard]] btRaycastVehicle& car() const { return *entry->vehicle; }
};

void Vehicle::Drive(float dt) {
    DriveStep step;
    step.dt = dt;
    if (!BeginStep(step)) return;
    Steer(step);
    ShiftGears(step);
    RunEngine(step);
    ApplyBrakes(step);
    RunSuspension(step);
    MeasureSlip(step);
    PlaceWheelVisuals(step);
    WatchRoute(step);
    BlinkAfterReset(dt);
    NotifyStepListeners();
}

// The ray-cast vehicle on the current physics body (made again when the body was), the input,
// held on the brakes while a race waits for its start, and the motion the steps go by.
bool Vehicle::BeginStep(DriveStep& step) {
    Rigidbody* rb = RB();
    if (!rb || wheelRest_.size() < kWheelCount) return false;
    PhysicsWorld& physics = world().Service<PhysicsWorld>();
    btRigidBody* body = physics.BulletBody(*rb);
    if (!body) return false;
    VehiclePhysics& registry = world().Service<VehiclePhysics>();
    VehicleEntry& entry = registry.entries[this];
    if (entry.chassis != body || !entry.vehicle) {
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
            float damperShare = w.damper / tuning.referenceDamper;
            btRaycastVehicle::btVehicleTuning t;
            t.m_suspensionStiffness = stiffness;
            // A share of critical damping (2 sqrt(k)), written in this order: the same figures
            // as the car has always had.
            t.m_suspensionCompression =
                tuning.suspensionCompression * 2 * std::sqrt(stiffness) * damperShare;
            t.m_suspensionDamping =
                tuning.suspensionRelaxation * 2 * std::sqrt(stiffness) * damperShare;
            t.m_maxSuspensionTravelCm =
                w.suspensionDistance * tuning.travelCmPerMetre * tuning.travelSlack;
            t.m_frictionSlip = std::max(w.forwardFriction, w.sidewaysFriction);
            t.m_maxSuspensionForce = mass * tuning.gravity * tuning.maxSuspensionForceInWeights;
            Vector3 connection = wheelRest_[static_cast<size_t>(i)] - rb->centerOfMass +
                                 Vector3(0, w.suspensionDistance, 0);
            btWheelInfo& info =
                entry.vehicle->addWheel(Bt(connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                        w.suspensionDistance, w.radius, t, i < 2);
            info.m_rollInfluence = tuning.rollInfluence;
        }
    }
    step.rb = rb;
    step.entry = &entry;

    step.horizontal = inputHorizontal_;
    step.vertical = inputVertical_;
    step.handBrake = handBrake_;
    RaceHost* host = RaceHost::Current();
    if (host && !host->IsRaceStarted()) {
        step.vertical = 0;
        step.handBrake = true;
    }

    step.velocity = rb->velocity();
    step.forwardSpeed = glm::dot(step.velocity, transform().forward());
    step.speed = glm::length(step.velocity);
    step.regime = WorldLoading::RegimeSettingsInForce();
    return true;
}

// Towards the input's angle at a limited rate; the regime narrows the angle with speed.
void Vehicle::Steer(DriveStep& step) {
    const RegimeSettings* regime = step.regime.get();
    float factor = 1;
    if (regime && regime->EnableSteerAngleMultiplier()) {
        float t =
            std::clamp(step.speed * 3.6f / std::max(1.0f, regime->MaxSpeedForMinAngleMultiplier()),
                       0.0f, 1.0f);
        factor = regime->MaxSteerAngleMultiplier() +
                 (regime->MinSteerAngleMultiplier() - regime->MaxSteerAngleMultiplier()) * t;
    }
    float changeSpeed = regime ? regime->SteerAngleChangeSpeed() : 1;
    float targetSteer = step.horizontal * carConfig.MaxSteerAngle * factor;
    float maxDelta = std::max(tuning.minSteerRateAngle, carConfig.MaxSteerAngle) *
                     tuning.steerRate * changeSpeed * step.dt;
    steerAngle_ += std::clamp(targetSteer - steerAngle_, -maxDelta, maxDelta);
    step.car().setSteeringValue(glm::radians(steerAngle_), 0);
    step.car().setSteeringValue(glm::radians(steerAngle_), 1);
}

// Reverse from a standstill on the brake, forward again on the throttle; up and down by the
// engine speed the wheels would give in the current gear, never while the wheels spin.
void Vehicle::ShiftGears(DriveStep& step) {
    btRaycastVehicle& car = step.car();
    step.radius = std::max(tuning.minWheelRadius, rear_.radius);
    step.wheelRpm = step.forwardSpeed / (2 * glm::pi<float>() * step.radius) * 60;
    int gearCount = std::max(1, static_cast<int>(carConfig.GearsRatio.size()));
    shiftTimer_ = std::max(0.0f, shiftTimer_ - step.dt);
    float forwardSlip = 0;
    for (int i = 0; i < car.getNumWheels(); ++i)
        forwardSlip = std::max(forwardSlip, 1 - car.getWheelInfo(i).m_skidInfo);
    if (!carConfig.AutomaticGearBox) return;
    if (step.vertical < 0 && step.forwardSpeed < tuning.reverseBelowSpeed)
        gear_ = -1;
    else if (step.vertical > 0 && gear_ <= 0 && step.forwardSpeed > tuning.forwardAboveSpeed)
        gear_ = 1;
    // Shift points stay under the cut-off, which a lowered MaxRPM brings down.
    float cutOffLimit =
        std::min(carConfig.CutOffRPM, carConfig.MaxRPM * tuning.cutOffShareOfMaxRpm);
    float upAt = std::min(carConfig.RpmToNextGear, cutOffLimit * tuning.upShiftShareOfCutOff);
    float downAt = std::min(carConfig.RpmToPrevGear, upAt * tuning.downShiftShareOfUp);
    if (!(gear_ >= 1 && shiftTimer_ <= 0)) return;
    float rpmInGear = std::abs(step.wheelRpm) * GearRatio(gear_) * carConfig.MainRatio;
    if (rpmInGear > upAt && gear_ < gearCount &&
        forwardSlip < carConfig.MaxForwardSlipToBlockChangeGear) {
        ++gear_;
        shiftTimer_ = tuning.shiftTime;
    } else if (rpmInGear < downAt && gear_ > 1) {
        --gear_;
        shiftTimer_ = tuning.shiftTime;
    }
}

// The engine speed follows the wheels (or the throttle in neutral), cuts off with a chance of a
// backfire at the limit, and its torque drives the wheels of the drive type.
void Vehicle::RunEngine(DriveStep& step) {
    float ratio = GearRatio(gear_) * carConfig.MainRatio;
    step.throttle = gear_ >= 0 ? std::max(0.0f, step.vertical) : std::max(0.0f, -step.vertical);
    float throttle = step.throttle;
    float targetRpm = std::abs(step.wheelRpm * ratio);
    if (gear_ == 0) targetRpm = carConfig.MinRPM + throttle * (carConfig.MaxRPM - carConfig.MinRPM);
    targetRpm =
        std::clamp(targetRpm, carConfig.MinRPM, std::max(carConfig.MinRPM, carConfig.MaxRPM));
    float lerp = std::clamp(carConfig.RpmEngineToRpmWheelsLerpSpeed * step.dt, 0.0f, 1.0f);
    engineRpm_ += (targetRpm - engineRpm_) * lerp;
    float cutOff = std::min(carConfig.CutOffRPM, carConfig.MaxRPM * tuning.cutOffShareOfMaxRpm);
    cutOffTimer_ = std::max(0.0f, cutOffTimer_ - step.dt);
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
    float wheelForce = torque * ratio / step.radius;
    int driven = carConfig.DriveType == DriveType::AWD ? 4 : 2;
    for (int i = 0; i < kWheelCount; ++i) {
        bool front = i < 2;
        bool drives = carConfig.DriveType == DriveType::AWD ||
                      (carConfig.DriveType == DriveType::FWD && front) ||
                      (carConfig.DriveType == DriveType::RWD && !front);
        step.car().applyEngineForce(drives ? wheelForce / driven : 0, i);
    }
}

// The pedal against the motion, engine braking off the throttle, the hand brake on the rear
// axle, slowing ground over its speed; the hand brake also loosens the rear wheels' grip.
void Vehicle::ApplyBrakes(DriveStep& step) {
    btRaycastVehicle& car = step.car();
    float brakeImpulse = carConfig.MaxBrakeTorque / step.radius * step.dt / tuning.brakeAxles;
    float pedal = 0;
    if (gear_ >= 1 && step.vertical < 0 && step.forwardSpeed > tuning.pedalMinSpeed)
        pedal = -step.vertical;
    if (gear_ < 0 && step.vertical > 0 && step.forwardSpeed < -tuning.pedalMinSpeed)
        pedal = step.vertical;
    int brakingMask = Settings::Instance().GetLayerSettings().BrakingGroundMask;
    for (int i = 0; i < kWheelCount; ++i) {
        float brake = pedal * brakeImpulse;
        if (step.throttle <= 0 && pedal <= 0) brake = brakeImpulse * tuning.engineBrakeShare;
        if (step.handBrake && i >= 2) brake = brakeImpulse * tuning.handBrakeShare;
        if (groundLayer_[i] >= 0 && (brakingMask & (1 << groundLayer_[i])) &&
            step.speed * 3.6f > carConfig.TargetSpeedIfBrakingGround) {
            brake = std::max(brake, brakeImpulse * tuning.brakingGroundShare);
        }
        car.setBrake(brake, i);
        const WheelConfig& w = i < 2 ? front_ : rear_;
        float grip = std::max(w.forwardFriction, w.sidewaysFriction);
        if (step.handBrake && i >= 2 && step.regime)
            grip *= step.regime->HandBrakeSidewaysStiffness();
        car.getWheelInfo(i).m_frictionSlip = grip;
    }
}

// Air drag always, the ray-cast vehicle's own update (wheel rays, springs, friction), which
// ground each wheel stands on, and downforce while any does.
void Vehicle::RunSuspension(DriveStep& step) {
    btRaycastVehicle& car = step.car();
    RoadRaycaster& raycaster = *step.entry->raycaster;
    step.rb->AddForce(-step.velocity * step.speed * airDrag);
    raycaster.layers.clear();
    car.updateVehicle(step.dt);
    for (int i = 0; i < kWheelCount; ++i) {
        groundLayer_[i] = i < static_cast<int>(raycaster.layers.size()) &&
                                  car.getWheelInfo(i).m_raycastInfo.m_isInContact
                              ? raycaster.layers[static_cast<size_t>(i)]
                              : -1;
    }
    if (IsGrounded()) step.rb->AddForce(-transform().up() * step.speed * step.speed * downforce);
}

// The larger of skidding and sliding sideways, per grounded wheel.
void Vehicle::MeasureSlip(const DriveStep& step) {
    btRaycastVehicle& car = step.car();
    maxSlip_ = 0;
    maxSlipWheel_ = 0;
    float sideways = std::abs(glm::dot(step.velocity, transform().right()));
    for (int i = 0; i < kWheelCount; ++i) {
        if (groundLayer_[i] < 0) continue;
        float slip =
            std::max(1 - car.getWheelInfo(i).m_skidInfo, sideways / tuning.sidewaysSlipSpeed);
        if (slip > maxSlip_) {
            maxSlip_ = slip;
            maxSlipWheel_ = i;
        }
    }
}

// The visual wheels follow the ray-cast ones: the spring's travel, the steering, the turning.
// The wheel's rest pose is kept, so these come from the suspension length and the rotation the
// update left, not from the physics engine's wheel transforms.
void Vehicle::PlaceWheelVisuals(const DriveStep& step) {
    btRaycastVehicle& car = step.car();
    for (int i = 0; i < kWheelCount && i < static_cast<int>(wheels.size()); ++i) {
        SceneObject* w = wheels[static_cast<size_t>(i)].Get();
        if (!w) continue;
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
}

// Below the road, off the track, on its roof or stuck: put back on the route.
void Vehicle::WatchRoute(const DriveStep& step) {
    RouteRecovery::Reading r;
    r.position = transform().position();
    r.up = transform().up();
    r.grounded = IsGrounded();
    r.askedThrottle = step.handBrake ? 0 : step.vertical;
    r.speed = step.speed;
    r.dt = step.dt;
    RouteRecovery::Tuning watch;
    watch.roofUpY = tuning.upsideDownUpY;
    watch.roofTime = resetAfterUpsideDown;
    if (recovery_.Watch(WaypointCircuit::Positioning(), r, watch)) ResetCar();
}

// The body blinks for a moment after a put-back, so the jump reads as one.
void Vehicle::BlinkAfterReset(float dt) {
    if (cueClock_ <= 0) return;
    cueClock_ = std::max(0.0f, cueClock_ - dt);
    constexpr float kBlink = 0.1f;  // seconds shown, then hidden
    bool shown = cueClock_ <= 0 || std::fmod(cueClock_, 2 * kBlink) < kBlink;
    for (const auto& o : bodyRenderers) {
        if (o && o->liveSelf() != shown) o->SetLive(shown);
    }
}

// Every enabled step listener of the object, in component order. The list is found again only
// when the object's components are not the ones it was found among.
void Vehicle::NotifyStepListeners() {
    const auto& components = sceneObject().components();
    bool same = components.size() == listenerScan_.size();
    for (size_t i = 0; same && i < components.size(); ++i) {
        same = listenerScan_[i].Get() == components[i].get();
    }
    if (!same) {
        listenerScan_.clear();
        listeners_.clear();
        for (const auto& c : components) {
            listenerScan_.emplace_back(c.get());
            if (auto* listener = dynamic_cast<VehicleStepListener*>(c.get()))
                listeners_.emplace_back(listener);
        }
    }
    for (const auto& ref : listeners_) {
        VehicleStepListener* listener = ref.Get();
        if (listener && !listener->IsDestroyQueued() && listener->isRunning())
            listener->CustomFixedUpdate();
    }
}

void Vehicle::ResetCar() {
    Rigidbody* rb = RB();
    Vector3 position = transform().position();
    Vector3 direction = transform().forward();
    if (WaypointCircuit* route = WaypointCircuit::Positioning()) {
        otherCars_.clear();
        if (RaceHost* host = RaceHost::Current()) {
            host->RaceCarsInto(raceCars_);
            for (Vehicle* car : raceCars_) {
                if (car && car != this) otherCars_.push_back(car->transform().position());
            }
        }
        RoutePoint p =
            recovery_.PutBackPoint(*route, position, otherCars_, RouteRecovery::Tuning{});
        position = p.position;
        direction = p.direction;
    }
    direction.y = 0;
    if (glm::length(direction) < 1e-4f) direction = {0, 0, 1};
    direction = glm::normalize(direction);
    Quaternion rotation = RaceMath::LookRotation(direction);
    position.y += tuning.resetLift;
    if (rb) {
        rb->SetPosition(position);
        rb->SetRotation(rotation);
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
    } else {
        transform().SetPosition(position);
        transform().SetRotation(rotation);
    }
    recovery_.PutBack(position);
    steerAngle_ = 0;
    gear_ = 1;
    cueClock_ = resetCueTime;
    OnResetAction.Invoke();
}

void Vehicle::SetColor(const CarColorPreset& color) {
    if (!color.m_Valid) return;
    for (const auto& o : bodyRenderers) {
        if (!o) continue;
        for (Renderer* r : o->FindComponents<Renderer>()) {
            r->material.color = color.m_Color;
            r->material.smoothness = color.m_Smoothness;
        }
    }
}

}  // namespace bt
