/*
 * Combines the groups on an object and its ancestors into one answer: alphas multiply, while each
 * flag must be true in every group visited. The three queries share one upward walk and store
 * nothing, so each call sees the current hierarchy and settings.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {
namespace {

// Visits the enabled groups from `object` up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            // A disabled group is passed over whole, so its ignoreParentGroups does not end the
            // walk either.
            if (!g->enabled()) continue;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so other groups on the same object still count.
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float a = 1;
    // 0.5 here under a parent's 0.5 gives 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .Register();
}  // namespace
}  // namespace bt
