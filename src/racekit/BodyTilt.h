#pragma once
// The car body's sideways lean in turns: from the heading-to-velocity angle, scaled by speed up
// to MaxTiltOnSpeed km/h, limited to MaxAngle, as a roll of Body about the car's forward axis.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Vehicle;

class BodyTilt : public Component {
  public:
    Ref<SceneObject> Body;
    float MaxAngle = 10;
    float AngleVelocityMultiplier = 0.2f;
    float RearAngleVelocityMultiplier = 0.4f;
    float MaxTiltOnSpeed = 60;  // km/h
    Ref<Vehicle> Car;
    float Angle = 0;

    // The lean for a speed (m/s) and heading-to-velocity angle (degrees).
    [[nodiscard]] float LeanFor(float speed, float velocityAngle) const;

    void Start() override;
    void Update() override;
};

}  // namespace bt
