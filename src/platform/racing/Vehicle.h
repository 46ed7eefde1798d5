#pragma once
// The racing kit's car, on Bullet's ray-cast vehicle. Needs a Rigidbody (and its colliders) on
// the same object; the wheels are visual child objects whose rest positions are the wheel
// centres (front left, front right, rear left, rear right). Drivers (player input, AI) set the
// input every step; the car turns it into steering, engine torque through an automatic gearbox,
// brakes, and reports speed, engine speed, gear, slip and backfires.
//
// Each fixed step, in order: read the input (held while a race waits for its start), steer,
// shift, compute the engine, apply wheel forces and the suspension (the ray-cast vehicle's own
// update), then call CustomFixedUpdate of every VehicleStepListener on the object. The physics
// world integrates afterwards.

#include <string>
#include <vector>

#include "platform/racing/CarColorPreset.h"
#include "platform/racing/CarConfig.h"
#include "platform/racing/RouteRecovery.h"
#include "platform/racing/VehicleStepListener.h"
#include "platform/racing/VehicleTuning.h"
#include "platform/racing/WheelConfig.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/KeptComponent.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/signal/Signal.h"

namespace bt {

class Rigidbody;

class Vehicle : public Component {
  public:
    Vehicle() = default;
    Vehicle(const Vehicle& other);

    // --- scene-file fields
    CarConfig carConfig;
    std::vector<Ref<SceneObject>> wheels;         // visuals: FL, FR, RL, RR
    std::vector<Ref<SceneObject>> bodyRenderers;  // painted by SetColor
    float airDrag = 0.45f;                        // newtons per (m/s)^2
    float downforce = 1.5f;                       // newtons per (m/s)^2, while grounded
    float resetAfterUpsideDown = 1;               // seconds on its roof before it is put back
    float resetCueTime = 1;                       // seconds the body blinks after a put-back
    std::string carName;                          // the preset it was made from
    VehicleTuning tuning;                         // the driving model's fixed numbers

    // --- input, -1..1; drivers set it before the step
    void SetInput(float horizontal, float vertical, bool handBrake);
    [[nodiscard]] float InputHorizontal() const noexcept { return inputHorizontal_; }
    [[nodiscard]] float InputVertical() const noexcept { return inputVertical_; }

    // --- state
    [[nodiscard]] CarConfig& GetCarConfig() noexcept { return carConfig; }
    [[nodiscard]] Rigidbody* RB() const;
    [[nodiscard]] float CurrentSpeed() const;  // metres per second
    [[nodiscard]] float SpeedInHour() const { return CurrentSpeed() * 3.6f; }
    [[nodiscard]] float VelocityAngle() const;  // heading to velocity, degrees -180..180
    [[nodiscard]] float EngineRPM() const noexcept { return engineRpm_; }
    [[nodiscard]] int CurrentGear() const noexcept { return gear_; }  // -1 reverse, 0 neutral
    [[nodiscard]] float CurrentMaxSlip() const noexcept { return maxSlip_; }
    [[nodiscard]] int CurrentMaxSlipWheelIndex() const noexcept { return maxSlipWheel_; }
    [[nodiscard]] int WheelGroundLayer(int wheel) const;  // -1 when the wheel is in the air
    [[nodiscard]] bool IsGrounded() const;                // any wheel on the ground
    [[nodiscard]] float CurrentSteerAngle() const noexcept { return steerAngle_; }      // degrees
    [[nodiscard]] float DistanceDriven() const noexcept { return recovery_.Driven(); }  // route

    // --- events
    Signal<> OnBackFireAction;
    Signal<> OnResetAction;

    // --- actions
    // Back on the route at the last passed waypoint (one before it when another car stands
    // there), facing along it, upright and at rest, with the body blinking for a moment. The
    // car does it on its own when it falls below the road, leaves the track, lies on its roof
    // or is stuck while its driver asks to move.
    void ResetCar();
    void SetColor(const CarColorPreset& color);
    void ApplyWheelConfigs(const WheelConfig& front, const WheelConfig& rear);

    // --- lifecycle
    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    static constexpr int kWheelCount = 4;

  private:
    struct DriveStep;  // one fixed step's readings, handed from step to step

    // One fixed step, in this order.
    void Drive(float dt);
    [[nodiscard]] bool BeginStep(DriveStep& step);  // false: no body to drive yet
    void Steer(DriveStep& step);
    void ShiftGears(DriveStep& step);
    void RunEngine(DriveStep& step);
    void ApplyBrakes(DriveStep& step);
    void RunSuspension(DriveStep& step);
    void MeasureSlip(const DriveStep& step);
    void PlaceWheelVisuals(const DriveStep& step);
    void WatchRoute(const DriveStep& step);
    void BlinkAfterReset(float dt);
    void NotifyStepListeners();

    [[nodiscard]] float GearRatio(int gear) const;

    // runtime state (plain values: a copy of a template starts fresh)
    WheelConfig front_, rear_;
    float inputHorizontal_ = 0, inputVertical_ = 0;
    bool handBrake_ = false;
    float steerAngle_ = 0;
    float engineRpm_ = 0;
    int gear_ = 1;
    float shiftTimer_ = 0;
    float cutOffTimer_ = 0;
    float maxSlip_ = 0;
    int maxSlipWheel_ = 0;
    int groundLayer_[kWheelCount] = {-1, -1, -1, -1};
    RouteRecovery recovery_;
    float cueClock_ = 0;
    std::vector<Vehicle*> raceCars_;  // a put-back's look at the other cars, room kept
    std::vector<Vector3> otherCars_;
    std::vector<Vector3> wheelRest_;  // wheel centres at rest, local to the car
    std::vector<Quaternion> wheelRestRotation_;
    // The step listeners of the object, found again only when its components change.
    std::vector<Ref<Component>> listenerScan_;  // the components they were found among
    mutable KeptComponent<Rigidbody> body_;     // RB(), asked for many times a step
    std::vector<Ref<VehicleStepListener>> listeners_;
};

}  // namespace bt
