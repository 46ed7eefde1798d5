/*
 * Registers a collider with its world's PhysicsWorld while it is enabled and finds the body that
 * carries it.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"

namespace bt {

Vector3 Collider::worldCenter() const {
    return transform().TransformPoint(localCenter());
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and climbs; a body not in the physics world is skipped,
    // so one on a farther ancestor can be returned.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->sceneObject().FindComponents<Rigidbody>()) {
            if (rb->isInPhysicsWorld()) return rb;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    if (handle_ == 0) handle_ = world().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (handle_ == 0) return;
    world().Service<PhysicsWorld>().RemoveCollider(handle_);
    handle_ = 0;
}

}  // namespace bt
