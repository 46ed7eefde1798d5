#pragma once
// The AI driver component of a car: reads the regime's AI tuning when it starts, then drives
// the car along the positioning route every step.

#include "platform/racing/AiDriver.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/KeptComponent.h"

namespace bt {

class AiControl : public Component {
  public:
    void Start() override;
    void FixedUpdate() override;
    [[nodiscard]] AiDriver& Driver() noexcept { return driver_; }

  private:
    AiDriver driver_;
    KeptComponent<Vehicle> car_;  // asked for every step
};

}  // namespace bt
