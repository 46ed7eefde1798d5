#pragma once
// Base of the on-screen driving panels (arrows, steering wheel, tilt): a panel is shown only
// for its own control scheme, and then becomes the kit's current on-screen control. With
// ShowOnlyOnMobile it stays hidden on desktop builds. Its axes are the sum of its held pads
// (DrivePad children), read every frame, so any number of thumbs drive at once.

#include <vector>

#include "platform/racing/GameOptions.h"
#include "platform/racing/OnScreenControl.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

namespace bt {

class DrivePad;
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
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    SignalConnection controlTypeChanged_;
    std::vector<Ref<DrivePad>> pads_;  // the panel's pads, found once: they are its fixed children
    std::vector<Vector2> held_;        // this frame's held points, kept for the next
};

}  // namespace bt
