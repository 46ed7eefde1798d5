/*
 * Derives the box's world-scaled dimensions from its size and registers the type's fields during
 * static initialization.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {

ColliderShape BoxCollider::Shape(Vector3 lossyScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // The absolute value keeps mirrored scales usable: size 2 at scale -3 gives a half extent of
    // 3.
    s.halfExtents = glm::abs(size * lossyScale) * 0.5f;
    return s;
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<BoxCollider>("BoxCollider")
                                              .Field("isTrigger", &Collider::isTrigger)
                                              .Field("center", &BoxCollider::center)
                                              .Field("size", &BoxCollider::size)
                                              .Register();
}  // namespace

}  // namespace bt
