/*
 * Keeps an on/off state and sends clicks, submits and code calls through SetIsOn. That updates the
 * state and its graphic first, then calls the bindings and after them the listeners, so both see
 * the finished change.
 */
#include "platform/ui/Toggle.h"

namespace bt {

void Toggle::SetIsOn(bool value) {
    // Also ends a feedback loop: a listener that sets the same state again causes no further
    // notification.
    if (isOn == value) return;
    SetIsOnWithoutNotify(value);
    InvokeBindings(onValueChanged, "Toggle '" + sceneObject().name + "' onValueChanged",
                   Value{value});
    listeners_.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowState();
}

void Toggle::ShowState() {
    // Runs only from Start and the setters, so a later write straight to isOn does not reach the
    // graphic by itself.
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnClick(const PointerPress&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnSubmit() {
    if (IsInteractable()) SetIsOn(!isOn);
}

namespace {
Reflect<Toggle> reflectToggle("Toggle");
[[maybe_unused]] const bool kRegistered = Selectable::AddFields(reflectToggle)
                                              .Field("isOn", &Toggle::isOn)
                                              .Field("graphic", &Toggle::graphic)
                                              .Field("onValueChanged", &Toggle::onValueChanged)
                                              .Method("SetIsOn", &Toggle::SetIsOn)
                                              .Register();
}  // namespace
}  // namespace bt
