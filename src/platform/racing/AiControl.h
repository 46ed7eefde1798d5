#pragma once
// The AI driver component of a car: reads the regime's AI tuning when it starts, then drives
// the car along the positioning route every step, and tells it when the car has finished.

#include "platform/racing/AiDriver.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/KeptComponent.h"

namespace bt {

class PositioningCar;

class AiControl : public Component {
  public:
    void Start() override;
    void FixedUpdate() override;
    [[nodiscard]] AiDriver& Driver() noexcept { return driver_; }

  private:
    AiDriver driver_;
    KeptComponent<Vehicle> car_;  // asked for every step
    KeptComponent<PositioningCar> tracker_;
};

}  // namespace bt
