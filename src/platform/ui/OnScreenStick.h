#pragma once
// An on-screen stick: a pad on a screen canvas whose handle the player drags sideways. Its
// horizontal value is −1..1: the handle's offset from where the press began over
// `movementRange`. Code or the console may set the value; a drag overrides it, and the release
// brings it back to 0.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"
#include "platform/ui/PressHandlers.h"

namespace bt {

class OnScreenStick : public Component, public PressHandler, public ReleaseHandler {
  public:
    float movementRange = 100;  // logical pixels of handle travel for a full value
    Ref<SceneObject> handle;    // moved with the value (anchored position); optional
    float horizontal = 0;       // −1..1
    float vertical = 0;         // −1..1

    [[nodiscard]] float Horizontal() const noexcept { return horizontal; }
    [[nodiscard]] float Vertical() const noexcept { return vertical; }
    void SetHorizontal(float value);  // clamped to −1..1
    void SetVertical(float value);
    [[nodiscard]] bool IsDragged() const noexcept { return dragging_; }

    void Update() override;  // follows the pointer while dragged
    void OnPress(const PointerPress& data) override;
    void OnPressEnd(const PointerPress& data) override;

  private:
    void Follow(Vector2 pointer);
    void PlaceHandle();
    bool dragging_ = false;
    Vector2 start_{0, 0};
};

}  // namespace bt
