/*
 * Turns the radius and world scale into the sphere that the physics world builds; the centre is
 * handed over separately through localCenter().
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/runtime/TypeRegistry.h"

namespace bt {

ColliderShape SphereCollider::Shape(Vector3 lossyScale) const {
    Vector3 s = glm::abs(lossyScale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // A sphere cannot stretch per axis, and mirrored scales count by size: radius 0.5 at scale
    // (-2, 1, 3) gives 1.5.
    shape.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    return shape;
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<SphereCollider>("SphereCollider")
                                              .Field("isTrigger", &Collider::isTrigger)
                                              .Field("center", &SphereCollider::center)
                                              .Field("radius", &SphereCollider::radius)
                                              .Register();
}  // namespace

}  // namespace bt
