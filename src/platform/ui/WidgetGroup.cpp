/*
 * Combines the settings of the groups on an object and its ancestors, nearest object first.
 * ForEachGroup does the walk, and the three queries differ only in how they fold the visited
 * groups: alpha multiplies, while the switches need every group to agree. With no enabled group
 * the results are 1 and true.
 */
#include "platform/ui/WidgetGroup.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {
namespace {

// Visits the enabled groups from `object` up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const SceneObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (WidgetGroup* g : t->sceneObject().FindComponents<WidgetGroup>()) {
            // A disabled group is skipped whole, so its ignoreParentGroups does not stop the walk
            // either.
            if (!g->enabled()) continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so all enabled groups on the same object count whatever
        // their order.
        if (stop) return;
    }
}

}  // namespace

float WidgetGroup::AlphaOf(const SceneObject& object) {
    float a = 1;
    // Nested fades multiply: 0.5 inside 0.5 gives 0.25.
    ForEachGroup(object, [&](const WidgetGroup& g) { a *= g.alpha; });
    return a;
}

bool WidgetGroup::InteractableAt(const SceneObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const WidgetGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool WidgetGroup::BlocksRaycastsAt(const SceneObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const WidgetGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<WidgetGroup>("WidgetGroup")
        .Field("alpha", &WidgetGroup::alpha)
        .Field("interactable", &WidgetGroup::interactable)
        .Field("blocksRaycasts", &WidgetGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &WidgetGroup::ignoreParentGroups)
        .Register();
}  // namespace
}  // namespace bt
