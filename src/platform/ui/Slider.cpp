/*
 * Converts between a bounded value and screen geometry in both directions. A press or drag becomes
 * a fraction of the widget's screen rectangle, which SetValue limits, stores and announces;
 * AfterUpdate turns the stored value back into anchors for the fill and handle. A drag starts in
 * OnPress and ends in OnPressEnd, or in Update once pointer 0 is up.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/ui/RectLayout.h"

namespace bt {

float Slider::Clamped(float v) const {
    if (!std::isfinite(v)) v = minValue;
    // The bounds may be given in reverse, while std::clamp requires the low one first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Clamped(v);
    // Compared after clamping, so dragging on past the end of the bar does not notify again. The
    // field is written before the bindings run, so they can read the new value from it.
    if (v == value) return;
    value = v;
    InvokeBindings(onValueChanged, "Slider '" + sceneObject().name + "' onValueChanged",
                   Value{value});
    listeners_.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clamped(v);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero below.
    if (maxValue == minValue) return 0;
    // Clamped again because the field can be written directly. Reversed bounds work too: from 10
    // to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((Clamped(value) - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::OnPress(const PointerPress& data) {
    if (!IsInteractable()) return;
    dragging_ = true;
    SetFromPointer(data.position);
}

void Slider::Update() {
    if (!dragging_) return;
    if (!Input::PointerIsDown(0)) {
        dragging_ = false;
        return;
    }
    SetFromPointer(Vector2(Input::mousePosition()));
}

void Slider::SetFromPointer(Vector2 screen) {
    auto rect = RectLayout::ScreenRectOf(sceneObject());
    // Outside a screen canvas there is no rectangle, so the pointer leaves the value alone; an
    // empty rectangle would divide by zero.
    if (!rect || rect->width <= 0 || rect->height <= 0) return;
    float t = 0;
    switch (direction) {
        case Direction::RightToLeft:
            t = (rect->x + rect->width - screen.x) / rect->width;
            break;
        case Direction::BottomToTop:
            t = (screen.y - rect->y) / rect->height;
            break;
        case Direction::TopToBottom:
            t = (rect->y + rect->height - screen.y) / rect->height;
            break;
        default:
            t = (screen.x - rect->x) / rect->width;
            break;
    }
    // For left to right with x = 100 and width 200, a pointer at 250 gives t = 0.75, which is 30
    // on a range of 0 to 40.
    SetValue(minValue + std::clamp(t, 0.f, 1.f) * (maxValue - minValue));
}

void Slider::AfterUpdate() {
    const float t = normalizedValue();
    const bool vertical =
        direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // Index 0 is x and 1 is y, so 1 - axis is the direction across the bar.
    const int axis = vertical ? 1 : 0;
    if (SceneObject* fill = fillRect.Get()) {
        WidgetRect& rt = fill->EnsureWidgetRect();
        // A reversed bar grows from the far edge: t = 0.3 fills 0.7 to 1. Only anchors are
        // written; the rectangle's other fields keep their values.
        rt.anchorMin[axis] = reversed ? 1 - t : 0;
        rt.anchorMax[axis] = reversed ? 1 : t;
        rt.anchorMin[1 - axis] = 0;
        rt.anchorMax[1 - axis] = 1;
    }
    if (SceneObject* handle = handleRect.Get()) {
        WidgetRect& rt = handle->EnsureWidgetRect();
        // Equal anchors pin the handle to one point along the bar; its anchors across the bar are
        // left as they were.
        rt.anchorMin[axis] = rt.anchorMax[axis] = reversed ? 1 - t : t;
    }
}

namespace {
Reflect<Slider> reflectSlider("Slider");
[[maybe_unused]] const bool kRegistered = Selectable::AddFields(reflectSlider)
                                              .Field("minValue", &Slider::minValue)
                                              .Field("maxValue", &Slider::maxValue)
                                              .Field("wholeNumbers", &Slider::wholeNumbers)
                                              .Field("value", &Slider::value)
                                              .Field("direction", &Slider::direction)
                                              .Field("fillRect", &Slider::fillRect)
                                              .Field("handleRect", &Slider::handleRect)
                                              .Field("onValueChanged", &Slider::onValueChanged)
                                              .Method("SetValue", &Slider::SetValue)
                                              .Register();
}  // namespace
}  // namespace bt
