#pragma once
// A surface description: colour, main texture with its offset and scale, gloss, emission, and a
// few more named float or colour properties. A plain value: a renderer holds its own copy, so
// changing one renderer's material never touches another's.
//
// Property names follow the shader conventions the scenes use: "_Color" (or "_BaseColor") is
// `color`, "_EmissionColor" is `emission`, "_Smoothness" (or "_Glossiness") is `smoothness`,
// "_MainTex" (or "_BaseMap") is the main texture. Any other name lands in the extra lists.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"

namespace bt {

struct MaterialFloat {
    using IsReflected = void;
    std::string name;
    float value = 0;
    template <class V>
    static void Reflect(V& v) {
        v("name", &MaterialFloat::name);
        v("value", &MaterialFloat::value);
    }
};

struct MaterialColor {
    using IsReflected = void;
    std::string name;
    Color value;
    template <class V>
    static void Reflect(V& v) {
        v("name", &MaterialColor::name);
        v("value", &MaterialColor::value);
    }
};

struct Material {
    using IsReflected = void;

    std::string name;             // for logs and the console
    Color color;                  // "_Color"
    std::string texture;          // main texture, by asset name; empty for none
    Vector2 textureOffset{0, 0};  // "_MainTex" offset, in texture units (scrolling belts)
    Vector2 textureScale{1, 1};
    float smoothness = 0.5f;            // "_Smoothness", 0 matte .. 1 mirror
    Color emission{0, 0, 0, 1};         // "_EmissionColor"
    std::vector<MaterialFloat> floats;  // other named floats
    std::vector<MaterialColor> colors;  // other named colours

    // --- named properties
    void SetColor(std::string_view property, Color value);
    [[nodiscard]] Color GetColor(std::string_view property) const;  // black when unknown
    void SetFloat(std::string_view property, float value);
    [[nodiscard]] float GetFloat(std::string_view property) const;  // 0 when unknown
    [[nodiscard]] bool HasProperty(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);  // main texture only
    [[nodiscard]] Vector2 GetTextureOffset(std::string_view property) const;

    // --- the main texture's offset, the usual way to scroll it
    [[nodiscard]] Vector2 mainTextureOffset() const noexcept { return textureOffset; }
    void SetMainTextureOffset(Vector2 offset) noexcept { textureOffset = offset; }

    [[nodiscard]] static bool IsColorName(std::string_view property) noexcept;
    [[nodiscard]] static bool IsSmoothnessName(std::string_view property) noexcept;
    [[nodiscard]] static bool IsEmissionName(std::string_view property) noexcept;
    [[nodiscard]] static bool IsMainTextureName(std::string_view property) noexcept;

    friend bool operator==(const Material&, const Material&);

    template <class V>
    static void Reflect(V& v) {
        v("name", &Material::name);
        v("color", &Material::color);
        v("texture", &Material::texture);
        v("textureOffset", &Material::textureOffset);
        v("textureScale", &Material::textureScale);
        v("smoothness", &Material::smoothness);
        v("emission", &Material::emission);
        v("floats", &Material::floats);
        v("colors", &Material::colors);
    }
};

}  // namespace bt
