#pragma once
// A component on a car that works inside the car's physics step: the car calls CustomFixedUpdate
// once per fixed step, after its own wheel and steering work, before the physics world steps.

#include "platform/runtime/Component.h"

namespace bt {

class VehicleStepListener : public Component {
  public:
    virtual void CustomFixedUpdate() = 0;
};

}  // namespace bt
