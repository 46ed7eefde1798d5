/*
 * Forwards physics calls to the PhysicsWorld of the current world, and lets a ray hit look up its
 * object, transform and body through the collider it stored.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"

namespace bt {

// Null when the stored reference no longer yields a collider, so callers have to test the result;
// transform and rigidbody follow the same rule.
SceneObject* RayHit::sceneObject() const {
    Collider* c = collider.Get();
    return c ? &c->sceneObject() : nullptr;
}

Transform* RayHit::transform() const {
    Collider* c = collider.Get();
    return c ? &c->transform() : nullptr;
}

Rigidbody* RayHit::rigidbody() const {
    Collider* c = collider.Get();
    // Searched at the time of the call, so the answer can change after the cast; also null for a
    // collider without a body.
    return c ? c->attachedRigidbody() : nullptr;
}

namespace Physics {

namespace {
// Looked up on each call, so a query goes to whichever world is current at that moment.
PhysicsWorld& Current() {
    return World::Current().Service<PhysicsWorld>();
}
}  // namespace

bool Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    return Current().Raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    // Filled and dropped: this overload reports only whether something was hit.
    RayHit hit;
    return Current().Raycast(ray, hit, maxDistance, layerMask, hitTriggers);
}

bool Raycast(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance, int layerMask,
             bool hitTriggers) {
    return Current().Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, hitTriggers);
}

std::vector<RayHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    return Current().RaycastAll(ray, maxDistance, layerMask, hitTriggers);
}

Vector3 gravity() {
    return Current().gravity();
}
void SetGravity(Vector3 value) {
    Current().SetGravity(value);
}
void IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Current().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool GetIgnoreLayerCollision(int layerA, int layerB) {
    return Current().GetIgnoreLayerCollision(layerA, layerB);
}
void SyncTransforms() {
    Current().SyncTransforms();
}

}  // namespace Physics

}  // namespace bt
