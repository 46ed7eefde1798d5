#pragma once
// A capsule collider: `height` is the whole length from cap to cap along `direction`
// (0 x, 1 y, 2 z); a height below twice the radius gives a sphere.

#include "platform/physics/Collider.h"

namespace bt {

class CapsuleCollider : public Collider {
  public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // axis of the capsule in local space

    [[nodiscard]] Vector3 localCenter() const override { return center; }
    [[nodiscard]] ColliderShape Shape(Vector3 lossyScale) const override;
};

}  // namespace bt
