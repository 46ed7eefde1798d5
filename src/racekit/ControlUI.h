#pragma once
// Base of the on-screen driving panels (arrows, steering wheel, tilt): a panel is shown only
// for its own control scheme, and then becomes the kit's current on-screen control. With
// ShowOnlyOnMobile it stays hidden on desktop builds. Its axes are the sum of its held pads
// (DrivePad children), read every frame, so any number of thumbs drive at once.

#include "platform/racing/GameOptions.h"
#include "platform/racing/OnScreenControl.h"

namespace bt {

class Vehicle;

class ControlUI : public OnScreenControl {
  public:
    ControlUI() = default;
    ControlUI(const ControlUI& other)
        : OnScreenControl(other),
          ShowControlType(other.ShowControlType),
          ShowOnlyOnMobile(other.ShowOnlyOnMobile) {}

    ControlType ShowControlType = ControlType::Arrows;
    bool ShowOnlyOnMobile = true;

    [[nodiscard]] static Vehicle* ControlledCar();
    void ApplyControlType(ControlType type);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    SignalConnection controlTypeChanged_;
};

}  // namespace bt
