/*
 * Looks up the renderer at each call and overrides its colour and smoothness from the preset;
 * without a renderer the call does nothing.
 */
#include "ui/SetColorForMaskMaterial.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/Renderer.h"

namespace bt {

void SetColorForMaskMaterial::SetColor(const CarColorPreset& color) {
    Renderer* renderer = FindComponent<Renderer>();
    if (!renderer) return;
    renderer->SetPropertyColor("_Color", color.GetColor());
    renderer->SetPropertyFloat("_Smoothness", color.Smoothness());
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<SetColorForMaskMaterial>("SetColorForMaskMaterial").Register();
}  // namespace

}  // namespace bt
