#pragma once
// The pointer against the widgets of one world. Every frame, just after the input, the
// primary pointer is tested against the widgets of every active screen canvas, front to back:
// canvases by their testers' priority (WidgetHitTester), else sortingOrder, higher first, the
// later of two equal ones first; inside a canvas later siblings lie in front of earlier ones and
// children in front of their parent. A widget is an object with an enabled Graphic that is a
// raycast target (or an enabled Selectable); inactive objects, disabled canvases and subtrees
// of a WidgetGroup that does not block raycasts are never hit.
//
// On a press the first object from the widget up its parents with a pointer-down handler gets
// OnPress, and the focus moves to the Selectable pressed (or to nothing). On the release
// the handler that took the press gets OnPressEnd, and a click handler found by both the press
// and the release gets OnClick. A cancelled pointer gets the release but no click.
// Then the focused InputField takes the frame's typed text, and "Submit" goes to the focused
// Selectable.

#include <optional>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/ui/PressHandlers.h"
#include "platform/ui/RectLayout.h"

namespace bt {

class Canvas;
class SceneObject;
class InputState;
class World;

class EventSystem {
  public:
    explicit EventSystem(World& world);
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    [[nodiscard]] static EventSystem& Current();  // the current world's

    // --- hit testing
    [[nodiscard]] SceneObject* WidgetAt(Vector2 screenPoint) const;  // the frontmost, or null
    [[nodiscard]] bool IsPointerOverWidget() const;  // at the pointer's current position
    // A screen point over no widget (the centre when free, else the first free point of a
    // 40-pixel grid), for taps meant for the game world; nullopt when widgets cover it all.
    [[nodiscard]] std::optional<Vector2> FindFreePoint() const;
    [[nodiscard]] std::vector<Canvas*> ScreenCanvasesFrontToBack() const;  // root canvases
    [[nodiscard]] static std::optional<Rect> ScreenRectOf(const SceneObject& object) {
        return RectLayout::ScreenRectOf(object);
    }

    // --- focus and press
    [[nodiscard]] SceneObject* CurrentSelected() const { return selected_.Get(); }
    void SetSelected(SceneObject* object);             // deselects the old one first; null clears
    [[nodiscard]] SceneObject* PressedObject() const;  // took the current press, while held

    // The frame's pointer, text and submit handling; the frame-start hook calls it.
    void Process();

  private:
    SceneObject* HitInTree(SceneObject& object, const RectLayout::Frame& parent, Vector2 p,
                           bool root) const;
    void PointerDown(const PointerPress& data);
    void PointerUp(const PointerPress& data, bool canceled);

    World* world_;
    InputState* input_;
    Ref<SceneObject> selected_;
    Ref<SceneObject> pressed_;       // the widget the press hit
    Ref<SceneObject> upHandler_;     // gets OnPressEnd on the release
    Ref<SceneObject> clickHandler_;  // gets OnClick if the release finds it again
    Vector2 pressPosition_{0, 0};
};

}  // namespace bt
