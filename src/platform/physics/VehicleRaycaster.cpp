/*
 * Runs Bullet's closest-hit ray test with a callback that filters twice: whole objects before
 * their shapes are tested, then single hits by the layer of the collider struck. castRay hands its
 * settings to the callback and fills the result only on a hit.
 */
#include "platform/physics/VehicleRaycaster.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/SceneObject.h"

namespace bt {

namespace {

struct GroundCallback : btCollisionWorld::ClosestRayResultCallback {
    GroundCallback(const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to) {}
    const PhysicsWorld* world = nullptr;
    const btCollisionObject* chassis = nullptr;
    int layerMask = ~0;

    // Replaces Bullet's group and mask test altogether, so layers are left to addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != chassis && !world->IsTrigger(object);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet passes the child index in m_triangleIndex; without shape
        // info there is no child, hence -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* c = world->ColliderOf(r.m_collisionObject, child);
        if (!c || !(layerMask & (1 << std::clamp(c->sceneObject().layer, 0, 31)))) {
            // Returning the unchanged fraction keeps the ray at its present length, so a refused
            // hit does not hide ground behind it.
            return m_closestHitFraction;
        }
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    GroundCallback callback(from, to);
    callback.world = world_;
    callback.chassis = chassis_;
    callback.layerMask = layerMask_;
    world_->dynamicsWorld().rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
}

}  // namespace bt
