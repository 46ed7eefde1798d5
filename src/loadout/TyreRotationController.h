#pragma once
// Spins the first four children (the wheels) about their own x axis, faster with the tap
// meter's character intensity. The turn is per frame, so the spin follows the frame rate.

#include "platform/runtime/Component.h"

namespace bt {

class TyreRotationController : public Component {
  public:
    static constexpr int kWheels = 4;

    // --- scene-file fields: degrees per frame at intensity 0 and 1
    float minRotationSpeed = 2;
    float maxRotationSpeed = 20;

    void Update() override;
};

}  // namespace bt
