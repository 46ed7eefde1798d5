/*
 * Works out a widget's state on demand from its own flags, the groups above it and the
 * EventSystem, then picks a tint from that state. Press and focus are not stored here, so they
 * change as soon as the EventSystem's objects do.
 */
#include "platform/ui/Selectable.h"

#include "platform/runtime/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/WidgetGroup.h"

namespace bt {

bool Selectable::IsInteractable() const {
    return interactable && isRunning() && WidgetGroup::InteractableAt(sceneObject());
}

bool Selectable::IsPressed() const {
    const auto* events = world().FindService<EventSystem>();
    // A held press stops counting as soon as the widget can no longer be used.
    return events && events->PressedObject() == &sceneObject() && IsInteractable();
}

bool Selectable::IsSelected() const {
    const auto* events = world().FindService<EventSystem>();
    return events && events->CurrentSelected() == &sceneObject();
}

void Selectable::Select() {
    world().Service<EventSystem>().SetSelected(&sceneObject());
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return FindComponent<Graphic>();
}

Color Selectable::CurrentTint() const {
    Color c = colors.normalColor;
    // The order sets the priority: a disabled widget that still has the focus shows disabledColor,
    // because IsSelected does not test interactability.
    if (!IsInteractable())
        c = colors.disabledColor;
    else if (IsPressed())
        c = colors.pressedColor;
    else if (IsSelected())
        c = colors.selectedColor;
    return {c.r * colors.colorMultiplier, c.g * colors.colorMultiplier,
            c.b * colors.colorMultiplier, c.a * colors.colorMultiplier};
}

namespace {
// A named object because AddFields takes a non-const reference; it must stand before kRegistered,
// as initialisation here follows declaration order.
Reflect<Selectable> reflectSelectable("Selectable");
[[maybe_unused]] const bool kRegistered = Selectable::AddFields(reflectSelectable).Register();
}  // namespace
}  // namespace bt
