/*
 * Turns a held press into two axis values, each the pointer's distance from the press point
 * divided by movementRange, and moves the handle to match. OnPress stores the start point, Update
 * then reads the mouse position every frame, and OnPressEnd stops the drag and returns both axes
 * to 0. Each path that sets a value here ends in PlaceHandle.
 */
#include "platform/ui/OnScreenStick.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {
namespace {
float Clamp1(float v) {
    // std::clamp would let NaN through, so non-finite input becomes 0 first; infinity gives 0 too,
    // not 1.
    return std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
}
}  // namespace

void OnScreenStick::SetHorizontal(float value) {
    horizontal = Clamp1(value);
    PlaceHandle();
}

void OnScreenStick::SetVertical(float value) {
    vertical = Clamp1(value);
    PlaceHandle();
}

void OnScreenStick::OnPress(const PointerPress& data) {
    dragging_ = true;
    start_ = data.position;
}

void OnScreenStick::OnPressEnd(const PointerPress&) {
    dragging_ = false;
    horizontal = vertical = 0;
    PlaceHandle();
}

void OnScreenStick::Update() {
    if (!dragging_) return;
    const Vector3 p = Input::mousePosition();
    Follow({p.x, p.y});
}

void OnScreenStick::Follow(Vector2 pointer) {
    if (movementRange <= 0) return;
    // With a range of 100, a pointer 50 to the right of the start gives 0.5 and one 150 to the
    // right gives 1. The axes are clamped separately, so a diagonal drag can reach 1 on both.
    horizontal = Clamp1((pointer.x - start_.x) / movementRange);
    vertical = Clamp1((pointer.y - start_.y) / movementRange);
    PlaceHandle();
}

void OnScreenStick::PlaceHandle() {
    if (SceneObject* h = handle.Get()) {
        h->EnsureWidgetRect().anchorOffset = {horizontal * movementRange, vertical * movementRange};
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<OnScreenStick>("OnScreenStick")
        .Field("movementRange", &OnScreenStick::movementRange)
        .Field("handle", &OnScreenStick::handle)
        .Field("horizontal", &OnScreenStick::horizontal)
        .Field("vertical", &OnScreenStick::vertical)
        .Method("SetHorizontal", &OnScreenStick::SetHorizontal)
        .Method("SetVertical", &OnScreenStick::SetVertical)
        .Register();
}  // namespace
}  // namespace bt
