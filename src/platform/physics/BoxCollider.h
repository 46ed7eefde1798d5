#pragma once
// A box collider: `size` edges around `center`, both in the object's local space.

#include "platform/physics/Collider.h"

namespace bt {

class BoxCollider : public Collider {
  public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    [[nodiscard]] Vector3 localCenter() const override { return center; }
    [[nodiscard]] ColliderShape Shape(Vector3 lossyScale) const override;
};

}  // namespace bt
