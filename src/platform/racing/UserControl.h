#pragma once
// The player's input on a car: arrow keys or WASD, the first game controller's buttons and the
// on-screen control of the chosen scheme. With the autopilot on (the console's `race autopilot`)
// the kit's AI drives instead, so a script can run a whole race.

#include "platform/racing/AiDriver.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/KeptComponent.h"

namespace bt {

class UserControl : public Component {
  public:
    // --- autopilot, for every player's car of the process
    [[nodiscard]] static bool Autopilot();
    static void SetAutopilot(bool on);
    // --- the coach: what the kit's AI would steer and pedal for the player's car this step,
    //     while the player drives (tests that drive with the on-screen pads follow it)
    struct Advice {
        float horizontal = 0, vertical = 0;
    };
    [[nodiscard]] static Advice CoachAdvice();
    static void SetCoaching(bool on);

    // --- what the player asks for this frame
    [[nodiscard]] static float ReadHorizontal();
    [[nodiscard]] static float ReadVertical();
    [[nodiscard]] static bool ReadHandBrake();

    void Start() override;
    void FixedUpdate() override;

  private:
    AiDriver autopilot_;
    AiDriver coach_;
    KeptComponent<Vehicle> car_;  // asked for every step
};

}  // namespace bt
