/*
 * Tells built-in primitive shapes from other mesh names by a fixed list, and registers the
 * renderer with the shared renderer fields plus its mesh name.
 */
#include "platform/visual/MeshRenderer.h"

#include <array>

#include "platform/runtime/TypeRegistry.h"

namespace bt {

bool MeshRenderer::IsPrimitiveMesh(std::string_view name) noexcept {
    static constexpr std::array<std::string_view, 6> kPrimitives = {"Cube",    "Sphere", "Cylinder",
                                                                    "Capsule", "Plane",  "Quad"};
    // The match is exact and case-sensitive: "Cube" is a primitive, "cube" is not.
    for (auto p : kPrimitives) {
        if (p == name) return true;
    }
    return false;
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<MeshRenderer> r("MeshRenderer");
    ReflectRendererFields(r).Field("mesh", &MeshRenderer::mesh);
    return r.Register();
}();
}  // namespace

}  // namespace bt
