/*
 * Turns a press or a submit into calls, scene bindings before code listeners, and registers the
 * type for scene files.
 */
#include "platform/ui/Button.h"

namespace bt {

bool Button::Click() {
    if (!IsInteractable()) return false;
    InvokeBindings(onClick, "Button '" + sceneObject().name + "' onClick");
    listeners_.Invoke();
    return true;
}

namespace {
// Must stay above kRegistered: objects in one file are initialised in order, and AddFields needs
// this one built.
Reflect<Button> reflectButton("Button");
[[maybe_unused]] const bool kRegistered = Selectable::AddFields(reflectButton)
                                              .Field("onClick", &Button::onClick)
                                              .Method("Click", &Button::Click)
                                              .Register();
}  // namespace
}  // namespace bt
