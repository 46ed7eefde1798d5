#pragma once
// Settings shared by a widget and everything under it: a fade, and switches for the pointer.

#include "platform/runtime/Component.h"

namespace bt {

class SceneObject;

class WidgetGroup : public Component {
  public:
    float alpha = 1;             // multiplies the drawn opacity of the subtree
    bool interactable = true;    // false: buttons, toggles, sliders and fields below ignore input
    bool blocksRaycasts = true;  // false: the pointer passes through the subtree
    bool ignoreParentGroups = false;  // groups above this one no longer apply

    // The combined effect of the enabled groups on `object` and its parents.
    [[nodiscard]] static float AlphaOf(const SceneObject& object);
    [[nodiscard]] static bool InteractableAt(const SceneObject& object);
    [[nodiscard]] static bool BlocksRaycastsAt(const SceneObject& object);
};

}  // namespace bt
