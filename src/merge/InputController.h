#pragma once
// Turns touches on its own UI element into two virtual steering axes ("Horizontal" = x,
// "Vertical" = y) and the virtual button "TapnHold". The anchor of the drag trails the finger,
// so a finger that stops moving drifts back toward no input.

#include "platform/input/Touch.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/PressHandlers.h"

namespace bt {

enum class InputType { Editor = 0, Touch = 1 };

class InputController : public Component, public PressHandler, public ReleaseHandler {
  public:
    static inline Ref<InputController> Instance;

    // --- scene-file fields
    bool Enable_Input = true;
    InputType E_inputType = InputType::Editor;
    float Min_Input_Treshhold = 0.1f;  // pixels from the anchor below which there is no input
    float Scenctivity = 5;             // how fast the anchor follows the pointer
    float DeScenctivity = 5;           // how fast the output decays to zero
    float RatioFactor = 4;             // kept with the component; no step reads it

    // --- runtime
    Vector3 Ini_Pos{0, 0, 0};  // anchor, screen pixels
    Touch m_Touch;
    Vector2 Dir{0, 0};  // x steering, y drive
    float H_Res = 0;    // screen width in pixels
    bool isMouseDown = false;
    float Delta = 0;        // drag length / screen width
    bool IsInside = false;  // the press began on this element and is not lifted
    Vector2 DeltaPos{0, 0};
    float normalizeratio = 0;  // kept with the component; no step reads it

    // --- steps
    void PointerDown(Vector3 position);
    void Dragging(Vector3 position);
    void PointerUp();

    // --- UI pointer events on its own element
    void OnPress(const PointerPress& data) override;
    void OnPressEnd(const PointerPress& data) override;

    // --- lifecycle
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace bt
