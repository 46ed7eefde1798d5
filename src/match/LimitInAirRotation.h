#pragma once
// Keeps the car's orientation within set Euler ranges and damps its spin while it is pulled
// back, with critically damped smoothing on the fixed step. The body's visual tilt is switched
// off while the roll is being corrected. Called by the car's physics step.

#include "platform/racing/VehicleStepListener.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

namespace bt {

class BodyTilt;
class Rigidbody;

class LimitInAirRotation : public VehicleStepListener {
  public:
    // --- scene-file fields, in declaration order
    Ref<Rigidbody> rb;
    Vector2 rangeZ{-30, 30}, rangeY{-360, 360}, rangeX{-30, 30};  // degrees (min, max)
    float smooth = 0.3f;                                          // seconds
    float smoothVelocity = 0.3f;                                  // seconds
    float zDamp = 0, yDamp = 0, xDamp = 0;              // correction rates, degrees per second
    float zVelocity = 0, yVelocity = 0, xVelocity = 0;  // spin damping state
    Ref<BodyTilt> bodyTilt;

    [[nodiscard]] static float ClampAngle(float angle, float min, float max);
    // Critically damped smoothing of an angle (degrees) toward a target along the shorter arc.
    [[nodiscard]] static float EaseAngleTowards(float current, float target, float& velocity,
                                                float smoothTime, float frameSeconds);

    void Start() override;
    void CustomFixedUpdate() override;
};

}  // namespace bt
