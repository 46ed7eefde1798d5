#pragma once
// Base of every collider: a shape on its object's layer, solid or a trigger. While enabled on an
// active object it is in its world's PhysicsWorld; a Rigidbody on the object or an ancestor
// carries it (solid colliders become part of the body's shape), otherwise it is static and
// follows its transform when moved.
//
// Triggers never collide. They report OnTriggerEnter to the components of both objects (and of
// their bodies' objects) after the physics step, when at least one side has a Rigidbody. Ray
// casts hit triggers unless asked not to.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class Rigidbody;

// The shape a collider asks for, already scaled by its object's world scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                    // sphere, capsule
    float cylinderHeight = 0;               // capsule: length between the two cap centres
    int axis = 1;                           // capsule: 0 x, 1 y, 2 z
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
  public:
    Collider() = default;
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}  // no handle

    // --- scene-file fields
    bool isTrigger = false;

    // --- placement
    [[nodiscard]] virtual Vector3 localCenter() const = 0;  // in the object's local space
    [[nodiscard]] virtual ColliderShape Shape(Vector3 lossyScale) const = 0;
    [[nodiscard]] Vector3 worldCenter() const;

    // --- links
    [[nodiscard]] Rigidbody* attachedRigidbody() const;  // on the object or its nearest ancestor
    [[nodiscard]] bool isInPhysicsWorld() const noexcept { return handle_ != 0; }
    [[nodiscard]] int physicsHandle() const noexcept { return handle_; }  // 0: not in the world

    // --- lifecycle
    void OnEnable() override;
    void OnDisable() override;

  private:
    int handle_ = 0;  // into PhysicsWorld's tables; never copied
};

}  // namespace bt
