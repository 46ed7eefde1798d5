#pragma once
// Steering in the air: while the car is at or above `minHeightForInAir`, the stick's horizontal
// value pushes it sideways and sets its turn rate about the vertical axis, and an extra half of
// gravity pulls it down. Called by the car's physics step.

#include "platform/racing/VehicleStepListener.h"
#include "platform/runtime/Ref.h"

namespace bt {

class OnScreenStick;
class Rigidbody;

class CustomAirControls : public VehicleStepListener {
  public:
    Ref<Rigidbody> rb;               // looked up on the first frame
    Ref<OnScreenStick> stick;        // unset: the player's horizontal input
    float minHeightForInAir = 2;     // world height
    float effectSpeedMovement = 8;   // sideways speed per second at full input
    float effectSpeedRotation = 60;  // turn rate per second of step at full input

    void Start() override;
    void CustomFixedUpdate() override;

  private:
    [[nodiscard]] float Horizontal() const;
};

}  // namespace bt
