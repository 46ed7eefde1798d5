/*
 * Layers named overrides over a renderer's material. Setters store them in separate lists under a
 * canonical name, getters look there before asking the material, and EffectiveMaterial merges both
 * into one value. The material itself is not modified, so clearing the overrides brings its values
 * back.
 */
#include "platform/visual/Renderer.h"

#include <algorithm>

namespace bt {

namespace {
// Replaces an entry of the same name or appends one, so a name has at most one override per list.
template <class List, class T>
void Put(List& list, std::string_view name, T value) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
    if (it != list.end())
        it->value = value;
    else
        list.push_back({std::string(name), value});
}
template <class List>
auto Lookup(const List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
}
// "_Color" and "_BaseColor" name one slot; an override under either must win for both.
std::string_view CanonicalName(std::string_view p) {
    // Setting "_BaseColor" and then reading "_Color" finds the same entry. Other names pass
    // through unchanged.
    if (Material::IsColorName(p)) return "_Color";
    if (Material::IsSmoothnessName(p)) return "_Smoothness";
    return p;
}
}  // namespace

void Renderer::SetPropertyColor(std::string_view property, Color value) {
    Put(colorOverrides_, CanonicalName(property), value);
}

void Renderer::SetPropertyFloat(std::string_view property, float value) {
    Put(floatOverrides_, CanonicalName(property), value);
}

void Renderer::ClearPropertyOverrides() {
    colorOverrides_.clear();
    floatOverrides_.clear();
}

bool Renderer::HasPropertyOverrides() const noexcept {
    return !colorOverrides_.empty() || !floatOverrides_.empty();
}

Color Renderer::GetColor(std::string_view property) const {
    // Lookup must use the same canonical name as the setter, or an override set under the other
    // spelling would be missed.
    if (auto it = Lookup(colorOverrides_, CanonicalName(property)); it != colorOverrides_.end())
        return it->value;
    return material.GetColor(property);
}

float Renderer::GetFloat(std::string_view property) const {
    if (auto it = Lookup(floatOverrides_, CanonicalName(property)); it != floatOverrides_.end())
        return it->value;
    return material.GetFloat(property);
}

Material Renderer::EffectiveMaterial() const {
    // Works on a copy. SetColor and SetFloat route canonical names into the fixed fields and add
    // or replace the rest in the copy's lists.
    Material m = material;
    for (const auto& c : colorOverrides_) m.SetColor(c.name, c.value);
    for (const auto& f : floatOverrides_) m.SetFloat(f.name, f.value);
    return m;
}

}  // namespace bt
