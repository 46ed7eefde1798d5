/*
 * Maps property names onto a material's fixed fields, with two lists for names that have no field.
 * Setters and getters test the reserved names first and then search the list, so both spellings of
 * a reserved name reach the same field. Equality compares the fields and both lists.
 */
#include "platform/visual/Material.h"

#include <algorithm>

namespace bt {

namespace {
// The list type is deduced, const or not, so setters get an iterator they can write through and
// getters a read-only one.
template <class List>
auto FindNamed(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
}
}  // namespace

bool Material::IsColorName(std::string_view p) noexcept {
    return p == "_Color" || p == "_BaseColor";
}
bool Material::IsSmoothnessName(std::string_view p) noexcept {
    return p == "_Smoothness" || p == "_Glossiness";
}
bool Material::IsEmissionName(std::string_view p) noexcept {
    return p == "_EmissionColor";
}
bool Material::IsMainTextureName(std::string_view p) noexcept {
    return p == "_MainTex" || p == "_BaseMap";
}

// Reserved names are tested before the list, so they never get a list entry here that GetColor
// would fail to reach. A listed name is overwritten in place, which keeps names unique across
// repeated calls.
void Material::SetColor(std::string_view property, Color value) {
    if (IsColorName(property)) {
        color = value;
    } else if (IsEmissionName(property)) {
        emission = value;
    } else if (auto it = FindNamed(colors, property); it != colors.end()) {
        it->value = value;
    } else {
        colors.push_back({std::string(property), value});
    }
}

Color Material::GetColor(std::string_view property) const {
    if (IsColorName(property)) return color;
    if (IsEmissionName(property)) return emission;
    if (auto it = FindNamed(colors, property); it != colors.end()) return it->value;
    // Here the fourth component is 0 too, unlike the default emission, whose fourth is 1.
    return Color{0, 0, 0, 0};
}

// Works as SetColor does, with smoothness as the one reserved float; the value is stored without
// clamping.
void Material::SetFloat(std::string_view property, float value) {
    if (IsSmoothnessName(property)) {
        smoothness = value;
    } else if (auto it = FindNamed(floats, property); it != floats.end()) {
        it->value = value;
    } else {
        floats.push_back({std::string(property), value});
    }
}

float Material::GetFloat(std::string_view property) const {
    if (IsSmoothnessName(property)) return smoothness;
    if (auto it = FindNamed(floats, property); it != floats.end()) return it->value;
    return 0;
}

// Reserved names are true on any material, even with an empty texture. The answer does not tell a
// float from a colour.
bool Material::HasProperty(std::string_view property) const {
    return IsColorName(property) || IsEmissionName(property) || IsSmoothnessName(property) ||
           IsMainTextureName(property) || FindNamed(floats, property) != floats.end() ||
           FindNamed(colors, property) != colors.end();
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    // Other names are dropped without a trace, and the getter below returns zero for them.
    if (IsMainTextureName(property)) textureOffset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    return IsMainTextureName(property) ? textureOffset : Vector2{0, 0};
}

bool operator==(const Material& a, const Material& b) {
    // The four-iterator form also compares lengths. Entries are matched by position, so the same
    // properties added in a different order make two materials unequal.
    auto sameFloats = std::equal(a.floats.begin(), a.floats.end(), b.floats.begin(), b.floats.end(),
                                 [](const MaterialFloat& x, const MaterialFloat& y) {
                                     return x.name == y.name && x.value == y.value;
                                 });
    auto sameColors = std::equal(a.colors.begin(), a.colors.end(), b.colors.begin(), b.colors.end(),
                                 [](const MaterialColor& x, const MaterialColor& y) {
                                     return x.name == y.name && x.value == y.value;
                                 });
    return a.name == b.name && a.color == b.color && a.texture == b.texture &&
           a.textureOffset == b.textureOffset && a.textureScale == b.textureScale &&
           a.smoothness == b.smoothness && a.emission == b.emission && sameFloats && sameColors;
}

}  // namespace bt
