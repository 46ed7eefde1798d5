/*
 * Picks one entry of the list at creation and overrides the renderer's colour with it.
 */
#include "ui/SetRandomColorForMaterial.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Random.h"
#include "platform/visual/Renderer.h"

namespace bt {

void SetRandomColorForMaterial::Awake() {
    if (Colors.empty()) return;
    Renderer* renderer = FindComponent<Renderer>();
    if (!renderer) return;
    // The upper bound is used as exclusive: three colours give 0, 1 or 2. The empty list has
    // already returned, so there is an index to draw.
    const int pick = Random::Range(0, static_cast<int>(Colors.size()));
    renderer->SetPropertyColor("_Color", Colors[static_cast<size_t>(pick)]);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<SetRandomColorForMaterial>("SetRandomColorForMaterial")
        .Field("Colors", &SetRandomColorForMaterial::Colors)
        .Register();
}  // namespace

}  // namespace bt
