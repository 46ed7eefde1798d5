#pragma once
// Pointer events the EventSystem sends to the components of the widget under the pointer.
// A component takes part by deriving from one or more of these small interfaces beside
// Component; the EventSystem finds the first object, from the widget hit up its parents,
// with a component implementing the interface, and calls every enabled one on that object.

#include "platform/runtime/Math.h"

namespace bt {

class SceneObject;

struct PointerPress {
    int pointerId = 0;                 // 0: the primary pointer (touch 0)
    Vector2 position{0, 0};            // logical pixels, origin bottom left
    Vector2 pressPosition{0, 0};       // where the press began
    SceneObject* hitObject = nullptr;  // the widget under the pointer now; null over nothing
};

class PressHandler {
  public:
    virtual ~PressHandler() = default;
    virtual void OnPress(const PointerPress& data) = 0;
};

// Sent on release to the handler that took the press, wherever the pointer is then.
class ReleaseHandler {
  public:
    virtual ~ReleaseHandler() = default;
    virtual void OnPressEnd(const PointerPress& data) = 0;
};

// Sent on release when the press and the release found the same click handler.
class ClickHandler {
  public:
    virtual ~ClickHandler() = default;
    virtual void OnClick(const PointerPress& data) = 0;
};

}  // namespace bt
