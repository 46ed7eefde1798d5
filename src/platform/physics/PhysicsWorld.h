#pragma once
// The Bullet world of one World (a per-world service: world.Service<PhysicsWorld>()). Each fixed
// step it
//   1. takes up new, removed and changed colliders and bodies, moved static colliders,
//      kinematic bodies and hand-moved dynamic bodies from their transforms;
//   2. steps Bullet once by exactly the fixed step;
//   3. writes dynamic bodies back into their transforms, parents first;
//   4. finds trigger pairs that began touching in this step and sends OnTriggerEnter to the
//      components of both sides, skipping anything destroyed or disabled meanwhile.
// Nothing in the game runs inside Bullet's callbacks. Every awoken component
// of the object gets the call, disabled ones too; a side is the collider's object and, when the
// collider belongs to a Rigidbody on another object, that object as well. A pair stays entered
// while it touches (penetration depth >= 0); parting and touching again enters again.
//
// Triggers are plain Bullet collision objects without contact response, not ghost objects: the
// narrow phase gives exact overlaps and no ghost pair callback is needed. Wheel rays of Bullet's
// vehicle must leave them out (see VehicleRaycaster).
//
// Anything that would add or remove Bullet objects while Bullet steps (a vehicle action
// switching a collider off) waits until the step is over; queries made then skip the sync.
//
// Layers filter collisions: a collider's group is 1 << its object's layer, its mask the layers
// its layer collides with (all, unless IgnoreLayerCollision). Solid colliders of one body never
// touch each other, nor the triggers on the same body. Two static or kinematic sides meet only
// for triggers, and only when one side belongs to a Rigidbody.

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
struct btOverlapFilterCallback;

namespace bt {

class World;
class Rigidbody;
class Transform;

class PhysicsWorld {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- settings
    [[nodiscard]] Vector3 gravity() const noexcept { return gravity_; }
    void SetGravity(Vector3 value);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // --- queries; both take up changes made since the last step first
    bool Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask, bool hitTriggers);
    [[nodiscard]] std::vector<RayHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 bool hitTriggers);

    // --- stepping
    void Simulate(float dt);  // the fixed-step hook runs it with Time::stepSeconds()
    void SyncTransforms();    // step 1 above on its own
    [[nodiscard]] long long stepCount() const noexcept { return steps_; }
    [[nodiscard]] long long bodyRebuilds() const noexcept { return rebuilds_; }  // shape remakes

    // --- members (Collider and Rigidbody call these from OnEnable / OnDisable)
    int AddCollider(Collider& collider);
    void RemoveCollider(int handle);
    int AddBody(Rigidbody& body);
    void RemoveBody(int handle);
    void MarkDirty() noexcept { structureDirty_ = true; }

    // --- Bullet access for code that builds on it (the racing kit's vehicle)
    // Bullet objects carry their owners: a static collider or trigger has user index = its
    // collider's handle; a body has user index 0 and user index 2 = its Rigidbody's handle; a
    // trigger riding a body has user index 2 = that body's handle (0 for a static one). Broadphase
    // group = 1 << layer (the body object's layer for all of a body's parts).
    [[nodiscard]] btDiscreteDynamicsWorld& dynamicsWorld() noexcept { return *dynamics_; }
    // The Bullet body of a Rigidbody, its settings applied; null when it is not in the world. The
    // pointer stays valid while the Rigidbody stays in the world (shape rebuilds keep it); after
    // it was disabled or its object deactivated, ask again.
    [[nodiscard]] btRigidBody* BulletBody(const Rigidbody& body);
    // The collider a Bullet object (and child shape index, for bodies) stands for, or null.
    [[nodiscard]] Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    [[nodiscard]] bool IsTrigger(const btCollisionObject* object) const;
    // Changes whenever a standalone object comes or goes, or a solid one moves or changes shape:
    // what a query kept a list of standalone objects for must look again (they may be gone).
    [[nodiscard]] long long standaloneVersion() const noexcept { return standaloneVersion_; }

    // Used by the overlap filter inside Bullet; reads tables only.
    [[nodiscard]] bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

    // One transform's local values, as a standalone collider's pose was last taken from them.
    struct PoseLink {
        const Transform* transform;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

  private:
    struct ColliderEntry;
    struct BodyEntry;

    void Refresh();  // structure changes
    void SyncColliderPoses();
    void SyncBodies();
    void ApplySettings(BodyEntry& entry);
    void RebuildBody(int handle, BodyEntry& entry);
    void PlaceStandalone(int handle, ColliderEntry& entry);
    void RemoveStandalone(ColliderEntry& entry);
    void WakeBodiesNear(const btCollisionObject& object);
    void WriteBack();
    void GatherTriggerPairs();
    void DeliverTriggerEvents();
    [[nodiscard]] int BodyHandleFor(const Collider& collider) const;
    [[nodiscard]] int MaskOf(int layer) const;
    void ForEachHit(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers,
                    bool closestOnly, std::vector<RayHit>& out);

    World* world_;
    std::vector<RayHit> closestHit_;                        // a single cast's answer, its room kept
    std::vector<std::pair<int, BodyEntry*>> movingBodies_;  // write-back order, room kept
    int hookId_ = 0;
    Vector3 gravity_{0, -9.81f, 0};
    int layerMasks_[32];
    long long steps_ = 0;
    long long rebuilds_ = 0;
    long long standaloneVersion_ = 0;

    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    // By handle, which is creation order: handles only grow, so a new one goes last. A row
    // rather than a tree, for the walk over every collider each step.
    std::vector<std::pair<int, std::unique_ptr<ColliderEntry>>> colliders_;
    [[nodiscard]] ColliderEntry* FindCollider(int handle) const;
    std::map<int, std::unique_ptr<BodyEntry>> bodies_;
    int nextHandle_ = 1;
    bool structureDirty_ = false;
    bool stepping_ = false;  // inside Bullet's step: no objects added or removed
    std::vector<int> deferredColliders_, deferredBodies_;  // removals asked for meanwhile

    std::set<std::pair<int, int>> touching_;  // trigger pairs of collider handles, low first
    struct TriggerEvent {
        Ref<Collider> a, b;
    };
    std::vector<TriggerEvent> pending_;
};

}  // namespace bt
