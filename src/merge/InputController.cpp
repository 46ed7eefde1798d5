/*
 * On each Update one pointer, the mouse or the first touch, is sorted into PointerDown, Dragging
 * or PointerUp, which share the anchor Ini_Pos and the output Dir. Update then limits Dir and
 * publishes it as the two axes, so the axes are written after the step that changed Dir. The UI
 * press events only set IsInside, which the mouse branch reads and the touch branch does not.
 */
#include "merge/InputController.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Application.h"

namespace bt {
namespace {
constexpr int kTargetFrameRate = 1000;
constexpr float kDeadZone = 0.01f;
constexpr const char* kTapnHold = "TapnHold";

Vector2 MoveToward(Vector2 from, Vector2 to, float factor) {
    return from + (to - from) * factor;
}
// The share of the remaining distance to cover this frame: 0.02 s at sensitivity 5 gives 0.1. The
// upper limit of 1 makes a very long frame land on the target instead of overshooting it.
float Factor(float sensitivity) {
    return std::clamp(Time::frameSeconds() * sensitivity, 0.0f, 1.0f);
}
}  // namespace

void InputController::Awake() {
    Instance = this;
}

void InputController::OnEnable() {
    Application::SetTargetFrameRate(kTargetFrameRate);
    isMouseDown = false;
    Dir = {0, 0};
    H_Res = Camera::pixelWidth();
}

void InputController::Update() {
    if (!Enable_Input) return;
    if (E_inputType == InputType::Editor) {
        // Order matters: the frame of the press must set the anchor before a later frame can
        // measure a drag from it.
        if (Input::PointerWentDown(0) && IsInside)
            PointerDown(Input::mousePosition());
        else if (!Input::PointerIsDown(0) || !IsInside)
            PointerUp();
        else
            Dragging(Input::mousePosition());
    } else if (Input::touchCount() == 0) {
        PointerUp();
    } else {
        m_Touch = Input::GetTouch(0);
        Vector3 at(m_Touch.position.x, m_Touch.position.y, 0);
        switch (m_Touch.phase) {
            case TouchPhase::Began:
                PointerDown(at);
                break;
            case TouchPhase::Moved:
                Dragging(at);
                break;
            default:
                PointerUp();
                break;  // a finger held still releases until it moves
        }
    }
    for (float* c : {&Dir.x, &Dir.y}) {
        *c = std::clamp(*c, -1.0f, 1.0f);
        // The decay removes a fraction of what is left and so would only creep toward zero; this
        // cut ends it.
        if (*c > -kDeadZone && *c < kDeadZone) *c = 0;
    }
    Input::SetAxis("Vertical", Dir.y);
    Input::SetAxis("Horizontal", Dir.x);
}

// The anchor is where the platform reports the mouse, not the position passed in.
void InputController::PointerDown(Vector3 /*position*/) {
    isMouseDown = true;
    Ini_Pos = Input::mousePosition();
    Input::SetButton(kTapnHold, true);
}

void InputController::Dragging(Vector3 position) {
    DeltaPos = Vector2(position.x - Ini_Pos.x, position.y - Ini_Pos.y);
    float length = glm::length(DeltaPos);
    // Works out to length / H_Res: a 270 pixel drag on a 1080 pixel screen gives 0.25. The test
    // avoids dividing by a zero width.
    Delta = H_Res > 0 ? 1 - (H_Res - length) / H_Res : 0;
    float follow = Factor(Scenctivity);
    // The anchor moves only after DeltaPos was measured, so this frame's drag is still taken from
    // the old anchor.
    Ini_Pos.x += (position.x - Ini_Pos.x) * follow;
    Ini_Pos.y += (position.y - Ini_Pos.y) * follow;
    Ini_Pos.z = 0;
    if (length > Min_Input_Treshhold) {
        // Both axes get the same size and only x takes a sign: that 270 pixel drag gives (-0.25,
        // 0.25) to the left and (0.25, 0.25) to the right.
        Dir = Vector2(Delta * (DeltaPos.x >= 0 ? 1.0f : -1.0f), Delta);
    } else {
        Dir = MoveToward(Dir, {0, 0}, Factor(DeScenctivity));
    }
    Input::SetButton(kTapnHold, true);
}

void InputController::PointerUp() {
    isMouseDown = false;
    // Runs on every frame without a press, so the steering fades out over several frames rather
    // than stopping at once.
    Dir = MoveToward(Dir, {0, 0}, Factor(DeScenctivity));
    Input::SetButton(kTapnHold, false);
}

void InputController::OnPress(const PointerPress&) {
    IsInside = true;
}
void InputController::OnPressEnd(const PointerPress&) {
    IsInside = false;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<InputController>("InputController")
        .Field("Enable_Input", &InputController::Enable_Input)
        .Field("E_inputType", &InputController::E_inputType)
        .Field("Min_Input_Treshhold", &InputController::Min_Input_Treshhold)
        .Field("Scenctivity", &InputController::Scenctivity)
        .Field("DeScenctivity", &InputController::DeScenctivity)
        .Field("RatioFactor", &InputController::RatioFactor)
        .Field("Ini_Pos", &InputController::Ini_Pos)
        .Field("Dir", &InputController::Dir)
        .Field("H_Res", &InputController::H_Res)
        .Field("isMouseDown", &InputController::isMouseDown)
        .Field("Delta", &InputController::Delta)
        .Field("IsInside", &InputController::IsInside)
        .Field("DeltaPos", &InputController::DeltaPos)
        .Field("normalizeratio", &InputController::normalizeratio)
        .Register();
}  // namespace

}  // namespace bt
