#pragma once
// Base of the widgets the player presses or focuses (Button, Toggle, Slider, InputField):
// the interactable switch, the colour set, and input focus through the EventSystem.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/Graphic.h"

namespace bt {

class Selectable : public Component {
  public:
    enum Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };

    // --- scene-file fields
    bool interactable = true;
    int transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // the tinted graphic; null: the first one on this object

    // --- state
    // Its own flag, active and enabled, and no canvas group above it forbids input.
    [[nodiscard]] bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    [[nodiscard]] bool IsPressed() const;   // the pointer went down on it and is still held
    [[nodiscard]] bool IsSelected() const;  // it has the input focus

    // --- focus
    void Select();  // gives it the input focus (the EventSystem's current selection)

    // --- display
    [[nodiscard]] Graphic* TargetGraphic() const;
    // The colour-tint multiplier for the current state (disabled, pressed, selected, normal);
    // the drawn colour is the graphic's colour times this.
    [[nodiscard]] Color CurrentTint() const;

    // --- sent by the EventSystem
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnSubmit() {}  // "Submit" went down while it has the focus

    template <class T>
    static Reflect<T>& AddFields(Reflect<T>& r) {
        return r.Field("interactable", &Selectable::interactable)
            .Field("transition", &Selectable::transition)
            .Field("colors", &Selectable::colors)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Method("Select", &Selectable::Select)
            .Method("SetInteractable", &Selectable::SetInteractable)
            .Property("IsInteractable", &Selectable::IsInteractable);
    }
};

}  // namespace bt
