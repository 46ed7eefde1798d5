#pragma once
// Base of everything drawn with a material: mesh, skinned mesh and line renderers. The
// renderer owns its material (assigning one copies it in); per-renderer property overrides sit
// on top of it and win when read, so a renderer can be tinted without changing the material
// that other renderers were given. Headless this is plain state that tests and the window read.

#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/visual/Material.h"

namespace bt {

class Renderer : public Component {
  public:
    Material material;  // this renderer's own material
    bool castShadows = true;
    bool receiveShadows = true;
    bool inFront = false;  // drawn over the rest of the scene (a part in the player's hand)

    // --- per-renderer overrides (a property block): win over `material` when read
    void SetPropertyColor(std::string_view property, Color value);
    void SetPropertyFloat(std::string_view property, float value);
    void ClearPropertyOverrides();
    [[nodiscard]] bool HasPropertyOverrides() const noexcept;
    [[nodiscard]] const std::vector<MaterialColor>& colorOverrides() const noexcept {
        return colorOverrides_;
    }
    [[nodiscard]] const std::vector<MaterialFloat>& floatOverrides() const noexcept {
        return floatOverrides_;
    }

    // --- what is drawn: the material with the overrides applied
    [[nodiscard]] Color GetColor(std::string_view property) const;
    [[nodiscard]] float GetFloat(std::string_view property) const;
    [[nodiscard]] Material EffectiveMaterial() const;
    [[nodiscard]] bool isVisible() const noexcept { return isRunning(); }

  private:
    std::vector<MaterialColor> colorOverrides_;
    std::vector<MaterialFloat> floatOverrides_;
};

// Registers the fields every renderer shares; derived types call it on their own Reflect.
template <class R>
R& ReflectRendererFields(R& reflect) {
    return reflect.Field("material", &Renderer::material)
        .Field("castShadows", &Renderer::castShadows)
        .Field("receiveShadows", &Renderer::receiveShadows);
}

}  // namespace bt
