#pragma once
// Wheel rays for Bullet's ray-cast vehicle. Bullet's own raycaster takes the first object on the
// ray, so trigger volumes (ramp zones, pickups) would lift the wheels off the road, and it only
// counts rigid bodies as ground, which static colliders here are not. This one takes the nearest
// solid collider in the layer mask, never a trigger and never the chassis itself.
//
// Bullet calls castRay from inside its step: it only reads the world.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "platform/physics/Physics.h"

class btCollisionObject;

namespace bt {

class PhysicsWorld;

class VehicleRaycaster : public btVehicleRaycaster {
  public:
    VehicleRaycaster(PhysicsWorld& world, const btCollisionObject* chassis,
                     int layerMask = Physics::kDefaultRaycastLayers)
        : world_(&world), chassis_(chassis), layerMask_(layerMask) {}

    // The hit object (as Bullet wants it: non-null means ground), or null for no hit.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

    void SetLayerMask(int mask) noexcept { layerMask_ = mask; }
    [[nodiscard]] int layerMask() const noexcept { return layerMask_; }

  private:
    PhysicsWorld* world_;
    const btCollisionObject* chassis_;
    int layerMask_;
};

}  // namespace bt
