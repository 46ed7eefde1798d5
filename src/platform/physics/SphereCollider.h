#pragma once
// A sphere collider of `radius` around `center`; the largest axis of the world scale scales it.

#include "platform/physics/Collider.h"

namespace bt {

class SphereCollider : public Collider {
  public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    [[nodiscard]] Vector3 localCenter() const override { return center; }
    [[nodiscard]] ColliderShape Shape(Vector3 lossyScale) const override;
};

}  // namespace bt
