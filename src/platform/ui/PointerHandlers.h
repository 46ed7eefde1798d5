#pragma once
// Pointer events the EventSystem sends to the components of the widget under the pointer.
// A component takes part by deriving from one or more of these small interfaces beside
// Component; the EventSystem finds the first object, from the widget hit up its parents,
// with a component implementing the interface, and calls every enabled one on that object.

#include "platform/runtime/Math.h"

namespace bt {

class GameObject;

struct PointerEventData {
    int pointerId = 0;                // 0: the primary pointer (touch 0)
    Vector2 position{0, 0};           // logical pixels, origin bottom left
    Vector2 pressPosition{0, 0};      // where the press began
    GameObject* hitObject = nullptr;  // the widget under the pointer now; null over nothing
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent on release to the handler that took the press, wherever the pointer is then.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Sent on release when the press and the release found the same click handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace bt
