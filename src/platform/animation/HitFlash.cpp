/*
 * Tints the meshes below the object through a "_Color" override and starts a countdown. Update
 * runs the countdown in frame time and clears the overrides when it ends; disabling the component
 * in mid-flash clears them at once.
 */
#include "platform/animation/HitFlash.h"

#include <algorithm>

#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/MeshRenderer.h"

namespace bt {

void HitFlash::Flash() {
    const float k = std::clamp(strength, 0.0f, 1.0f);
    for (MeshRenderer* r : FindComponentsInChildren<MeshRenderer>()) {
        // The blend starts from the material's own colour, not the current override, so a repeated
        // flash does not build up. With strength 0.65, a base channel of 0.2 goes towards 1 as 0.2
        // + 0.8 * 0.65 = 0.72; alpha stays the base's.
        Color base = r->material.color;
        r->SetPropertyColor("_Color",
                            Color{base.r + (color.r - base.r) * k, base.g + (color.g - base.g) * k,
                                  base.b + (color.b - base.b) * k, base.a});
    }
    left_ = duration;
}

void HitFlash::Update() {
    if (left_ <= 0) return;
    left_ -= Time::frameSeconds();
    if (left_ <= 0) Clear();
}

void HitFlash::OnDisable() {
    if (left_ > 0) Clear();
}

void HitFlash::Clear() {
    left_ = 0;
    for (MeshRenderer* r : FindComponentsInChildren<MeshRenderer>(true))
        r->ClearPropertyOverrides();
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<HitFlash>("HitFlash")
                                              .Field("color", &HitFlash::color)
                                              .Field("strength", &HitFlash::strength)
                                              .Field("duration", &HitFlash::duration)
                                              .Method("Flash", &HitFlash::Flash)
                                              .Register();
}  // namespace

}  // namespace bt
