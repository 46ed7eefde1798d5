#pragma once
// A projector under the car that follows the car's heading but never its pitch or roll.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Vehicle;

class ProjectorStabilizationTransform : public Component {
  public:
    Ref<Vehicle> Car;  // found among the parents on the first frame

    void Start() override;
    void Update() override;
};

}  // namespace bt
