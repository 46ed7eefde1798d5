#pragma once
// A renderer of one mesh: a primitive shape ("Cube", "Sphere", "Cylinder", "Capsule", "Plane",
// "Quad") or, later, a model by asset name.

#include <string>
#include <string_view>

#include "platform/visual/Renderer.h"

namespace bt {

class MeshRenderer : public Renderer {
  public:
    std::string mesh = "Cube";

    [[nodiscard]] bool isPrimitive() const noexcept { return IsPrimitiveMesh(mesh); }
    [[nodiscard]] static bool IsPrimitiveMesh(std::string_view name) noexcept;
};

}  // namespace bt
