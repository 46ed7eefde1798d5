#pragma once
// What gameplay reads about the player's input this frame, from the current world's
// InputState. Positions are logical pixels of the 1080 x 1920 screen, origin bottom left.

#include <string>
#include <string_view>

#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace bt {

class Input {
  public:
    // --- primary pointer (button 0; other buttons read as never pressed)
    [[nodiscard]] static bool PointerWentDown(int button);
    [[nodiscard]] static bool PointerIsDown(int button);
    [[nodiscard]] static bool PointerWentUp(int button);
    [[nodiscard]] static Vector3 mousePosition();  // z is 0

    // --- touches (the primary pointer is touch 0)
    [[nodiscard]] static int touchCount();
    [[nodiscard]] static Touch GetTouch(int index);  // a default Touch when out of range

    // --- keys and typed text
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    [[nodiscard]] static bool GetKey(KeyCode key);
    [[nodiscard]] static bool GetKeyUp(KeyCode key);
    [[nodiscard]] static bool anyKeyDown();
    [[nodiscard]] static bool anyKey();
    [[nodiscard]] static const std::string& inputString();  // '\b' backspace, '\n' return

    // --- first game controller
    [[nodiscard]] static bool GetJoystickButtonDown(int index);
    [[nodiscard]] static bool GetJoystickButton(int index);
    [[nodiscard]] static bool GetJoystickButtonUp(int index);

    // --- virtual axes and buttons by name ("Horizontal", "Vertical", "Submit", "TapnHold")
    [[nodiscard]] static float AxisValue(std::string_view name);  // no smoothing
    [[nodiscard]] static float AxisValueRaw(std::string_view name);
    [[nodiscard]] static bool GetButtonDown(std::string_view name);
    [[nodiscard]] static bool GetButton(std::string_view name);
    [[nodiscard]] static bool GetButtonUp(std::string_view name);
    static void SetAxis(const std::string& name, float value);
    static void SetButton(const std::string& name, bool down);  // seen from the next frame

    [[nodiscard]] static InputState& State();  // the current world's
};

}  // namespace bt
