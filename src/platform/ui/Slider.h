#pragma once
// A bar with a value between minValue and maxValue (health bars, settings). SetValue clamps
// and notifies; the fill and handle rectangles follow the value every frame, so a value
// written straight into the field shows too. Dragging on it sets the value from the pointer.

#include <functional>
#include <vector>

#include "platform/runtime/SceneObject.h"
#include "platform/signal/Signal.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/PressHandlers.h"
#include "platform/ui/Selectable.h"

namespace bt {

class Slider : public Selectable, public PressHandler, public ReleaseHandler {
  public:
    enum Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    int direction = Direction::LeftToRight;
    Ref<SceneObject> fillRect;    // stretched from the start to the value
    Ref<SceneObject> handleRect;  // placed at the value
    std::vector<ClickBinding> onValueChanged;

    void SetValue(float v);  // clamped (and rounded with wholeNumbers); notifies on a change
    void SetValueWithoutNotify(float v);
    [[nodiscard]] float normalizedValue() const;  // 0..1 along the bar
    [[nodiscard]] SignalConnection AddListener(std::function<void(float)> listener) {
        return listeners_.Connect(std::move(listener));
    }

    void Update() override;       // follows the pointer while dragged
    void AfterUpdate() override;  // lays out fill and handle
    void OnPress(const PointerPress& data) override;
    void OnPressEnd(const PointerPress& data) override { dragging_ = false; }

  private:
    [[nodiscard]] float Clamped(float v) const;
    void SetFromPointer(Vector2 screen);
    Signal<float> listeners_;
    bool dragging_ = false;
};

}  // namespace bt
