#pragma once
// The on-screen driving controls of the chosen scheme: the panel that is shown registers itself
// here, and the player's input reads its axes on top of keys and the game controller.

#include "platform/runtime/Component.h"

namespace bt {

class OnScreenControl : public Component {
  public:
    [[nodiscard]] static OnScreenControl* Current();
    static void SetCurrent(OnScreenControl* control);

    // --- axes, -1..1 (throttle positive, brake and reverse negative)
    float horizontal = 0;
    float vertical = 0;
    bool handBrake = false;

    // The panel's buttons call these.
    void SetHorizontal(float value) { horizontal = value; }
    void SetVertical(float value) { vertical = value; }
    void SetHandBrake(bool value) { handBrake = value; }
};

}  // namespace bt
