/*
 * Answers where a canvas sits in a nest of canvases by walking up its parents, and has a waking
 * canvas ask the world for its EventSystem.
 */
#include "platform/ui/Canvas.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/ui/EventSystem.h"

namespace bt {

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    // Goes on past the first canvas found; a higher one replaces it, so the last found is the
    // outermost.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* c = t->sceneObject().FindComponent<Canvas>()) root = c;
    }
    return *root;
}

bool Canvas::isRootCanvas() const {
    // Disabled canvases are not filtered out, so a canvas below a disabled one is still no root.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->sceneObject().FindComponent<Canvas>()) return false;
    }
    return true;
}

void Canvas::Awake() {
    (void)world().Service<EventSystem>();
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<Canvas>("Canvas")
                                              .Field("renderMode", &Canvas::renderMode)
                                              .Field("sortingOrder", &Canvas::sortingOrder)
                                              .Register();
}  // namespace
}  // namespace bt
