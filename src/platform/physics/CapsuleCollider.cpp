/*
 * Turns radius, height and direction into a world-scaled capsule and registers the type's fields
 * during static initialization.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/runtime/TypeRegistry.h"

namespace bt {

ColliderShape CapsuleCollider::Shape(Vector3 lossyScale) const {
    Vector3 s = glm::abs(lossyScale);
    // An out-of-range direction is pulled to the nearest axis, so it can index the scale.
    int axis = std::clamp(direction, 0, 2);
    float along = s[axis];
    // The larger cross-axis scale wins, since a capsule's section must stay round.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = axis;
    shape.radius = std::abs(radius) * across;
    // Radius 0.5 and height 2 along y at scale (1, 3, 2) give radius 1 and a cylinder of 6 - 2 =
    // 4.
    shape.cylinderHeight = std::max(0.0f, std::abs(height) * along - 2 * shape.radius);
    return shape;
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<CapsuleCollider>("CapsuleCollider")
                                              .Field("isTrigger", &Collider::isTrigger)
                                              .Field("center", &CapsuleCollider::center)
                                              .Field("radius", &CapsuleCollider::radius)
                                              .Field("height", &CapsuleCollider::height)
                                              .Field("direction", &CapsuleCollider::direction)
                                              .Register();
}  // namespace

}  // namespace bt
