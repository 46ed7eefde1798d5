#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"

namespace bt {

// ---------------------------------------------------------------------------------------------
// Tables

struct PhysicsWorld::ColliderEntry {
    Ref<Collider> collider;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // standalone (static or trigger); null in a body
    ColliderShape dims;
    int body = 0;  // solid: the body whose shape holds it; trigger: the body it rides on
    int layer = 0;
    bool trigger = false;
    bool inBody = false;
    bool placed = false;        // attachment resolved at least once
    Vector3 position{0, 0, 0};  // world pose last given to Bullet (standalone)
    Quaternion rotation{1, 0, 0, 0};
    // What that pose and shape were made from: the local values of the object and each
    // ancestor, the centre and the world scale. While all of them hold, nothing moved.
    std::vector<PoseLink> chain;
    Vector3 center{0, 0, 0};
    Vector3 lossyScale{1, 1, 1};
};

struct PhysicsWorld::BodyEntry {
    struct Child {
        int handle;
        Vector3 position;  // relative to the body's frame
        Quaternion rotation;
        ColliderShape dims;
    };
    Ref<Rigidbody> rigidbody;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Child> children;  // in compound child order
    bool dirty = true;
    bool inWorld = false;
    // settings the Bullet body was built with
    float mass = 0;
    bool kinematic = false;
    bool useGravity = true;
    int constraints = -1;
    Vector3 centerOfMass{0, 0, 0};
    int layer = 0;
    // object pose after the last sync or write-back: a difference means a hand move
    Vector3 lastPosition{0, 0, 0};
    Quaternion lastRotation{1, 0, 0, 0};
};

namespace {

constexpr int kTriggerFlags =
    btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
constexpr float kMinExtent = 1e-3f;  // flat scene boxes still get a ray-testable thickness

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& dims) {
    switch (dims.kind) {
        case ColliderShape::Kind::Box: {
            btVector3 half = ToBt(glm::max(dims.halfExtents, Vector3(kMinExtent)));
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet keeps the margin inside the box (setMargin keeps the extents): a thin box
            // needs a thin margin.
            float smallest = std::min({half.x(), half.y(), half.z()});
            if (smallest < box->getMargin()) box->setMargin(smallest * 0.5f);
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(dims.radius, kMinExtent));
        case ColliderShape::Kind::Capsule: {
            float r = std::max(dims.radius, kMinExtent);
            if (dims.axis == 0) return std::make_unique<btCapsuleShapeX>(r, dims.cylinderHeight);
            if (dims.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, dims.cylinderHeight);
            return std::make_unique<btCapsuleShape>(r, dims.cylinderHeight);
        }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// The same bits: a value that did not change is the same, a not-a-number included, and the
// compare is a few plain loads.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The collider's object and its ancestors still hold the local values the chain recorded.
bool SameChain(const Transform& from, const std::vector<PhysicsWorld::PoseLink>& chain) {
    size_t i = 0;
    for (const Transform* t = &from; t; t = t->parent(), ++i) {
        if (i == chain.size()) return false;
        const auto& link = chain[i];
        if (link.transform != t || !SameBits(link.position, t->localPosition) ||
            !SameBits(link.rotation, t->localRotation) || !SameBits(link.scale, t->relativeScale)) {
            return false;
        }
    }
    return i == chain.size();
}

void RecordChain(const Transform& from, std::vector<PhysicsWorld::PoseLink>& chain) {
    chain.clear();  // keeps its room: the same depth next time needs none
    for (const Transform* t = &from; t; t = t->parent())
        chain.push_back({t, t->localPosition, t->localRotation, t->relativeScale});
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// A solid collider's pose in its body's frame (the body object's position and rotation, moved
// to the centre of mass). Composed from local values up the hierarchy, so it does not drift with
// the body's world position and stays exactly the same while nothing local changes.
void PoseInBody(const Collider& c, const Rigidbody& rb, Vector3& position, Quaternion& rotation) {
    const Transform* bodyTransform = &rb.transform();
    Vector3 p = c.localCenter();
    Quaternion q{1, 0, 0, 0};
    for (const Transform* t = &c.transform(); t != bodyTransform; t = t->parent()) {
        if (!t) {  // not below the body after all: fall back to world values
            Vector3 world = c.transform().TransformPoint(c.localCenter());
            Quaternion inverse = glm::inverse(bodyTransform->rotation());
            position = inverse * (world - bodyTransform->position()) - rb.centerOfMass;
            rotation = glm::normalize(inverse * c.transform().rotation());
            return;
        }
        p = t->localPosition + t->localRotation * (t->relativeScale * p);
        q = t->localRotation * q;
    }
    position = bodyTransform->lossyScale() * p - rb.centerOfMass;
    rotation = glm::normalize(q);
}

// Collider's world pose: the object's pose with the centre carried along (scaled).
void WorldPose(const Collider& c, Vector3& position, Quaternion& rotation) {
    const Transform& t = c.transform();
    position = t.TransformPoint(c.localCenter());
    rotation = t.rotation();
}

struct OverlapFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        return world->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                 static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifetime

PhysicsWorld::PhysicsWorld(World& world) : world_(&world) {
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0);
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get());
    // Bounds are made again for moving bodies only: whatever moves a resting object here
    // (SyncColliderPoses, SyncBodies) updates its bounds itself. A track's hundred static pieces
    // then cost nothing per step.
    dynamics_->setForceUpdateAllAabbs(false);
    auto filter = std::make_unique<OverlapFilter>();
    filter->world = this;
    filter_ = std::move(filter);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_->setGravity(ToBt(gravity_));
    hookId_ = world.AddFixedStepHook([this] { Simulate(world_->time().stepSeconds); });
}

PhysicsWorld::~PhysicsWorld() {
    world_->RemoveHook(hookId_);
    for (auto& [handle, entry] : bodies_) {
        if (entry->inWorld) dynamics_->removeRigidBody(entry->body.get());
    }
    for (auto& [handle, entry] : colliders_) RemoveStandalone(*entry);
    bodies_.clear();
    colliders_.clear();
    dynamics_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
}

// ---------------------------------------------------------------------------------------------
// Settings

void PhysicsWorld::SetGravity(Vector3 value) {
    gravity_ = value;
    dynamics_->setGravity(ToBt(value));
    for (auto& [handle, entry] : bodies_) {
        if (entry->body) entry->body->activate();
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    auto set = [ignore](int& mask, int layer) {
        mask = ignore ? (mask & ~(1 << layer)) : (mask | (1 << layer));
    };
    set(layerMasks_[layerA], layerB);
    set(layerMasks_[layerB], layerA);
    // Masks live in the broadphase proxies: re-adding every object refreshes them and its pairs.
    for (auto& [handle, entry] : colliders_) {
        if (!entry->object) continue;
        ++standaloneVersion_;
        dynamics_->removeCollisionObject(entry->object.get());
        dynamics_->addCollisionObject(entry->object.get(), 1 << entry->layer, MaskOf(entry->layer));
    }
    for (auto& [handle, entry] : bodies_) {
        if (!entry->inWorld) continue;
        dynamics_->removeRigidBody(entry->body.get());
        dynamics_->addRigidBody(entry->body.get(), 1 << entry->layer, MaskOf(entry->layer));
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (layerMasks_[layerA] & (1 << layerB)) == 0;
}

int PhysicsWorld::MaskOf(int layer) const {
    return layerMasks_[std::clamp(layer, 0, 31)];
}

// ---------------------------------------------------------------------------------------------
// Members

int PhysicsWorld::AddCollider(Collider& collider) {
    int handle = nextHandle_++;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    colliders_.emplace_back(handle, std::move(entry));
    structureDirty_ = true;
    return handle;
}

void PhysicsWorld::RemoveCollider(int handle) {
    if (stepping_) {
        deferredColliders_.push_back(handle);
        return;
    }
    auto it = std::find_if(colliders_.begin(), colliders_.end(),
                           [handle](const auto& e) { return e.first == handle; });
    if (it == colliders_.end()) return;
    std::unique_ptr<ColliderEntry> entry = std::move(it->second);
    colliders_.erase(it);
    RemoveStandalone(*entry);
    // The body's shape still points at this collider's shape: rebuild it before the shape goes.
    if (entry->inBody) {
        if (auto body = bodies_.find(entry->body); body != bodies_.end()) {
            RebuildBody(body->first, *body->second);
        }
    }
    std::erase_if(touching_,
                  [handle](const auto& p) { return p.first == handle || p.second == handle; });
    structureDirty_ = true;
}

int PhysicsWorld::AddBody(Rigidbody& body) {
    int handle = nextHandle_++;
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &body;
    bodies_.emplace(handle, std::move(entry));
    structureDirty_ = true;
    return handle;
}

void PhysicsWorld::RemoveBody(int handle) {
    if (stepping_) {
        deferredBodies_.push_back(handle);
        return;
    }
    auto it = bodies_.find(handle);
    if (it == bodies_.end()) return;
    BodyEntry& entry = *it->second;
    if (entry.inWorld) dynamics_->removeRigidBody(entry.body.get());
    if (Rigidbody* rb = entry.rigidbody.Get(); rb && entry.body) {
        rb->restVelocity_ = FromBt(entry.body->getLinearVelocity());
        rb->restAngularVelocity_ = FromBt(entry.body->getAngularVelocity());
    }
    // Its solid colliders become static ones at the next refresh; until then they are nowhere.
    for (auto& [h, c] : colliders_) {
        if (c->body == handle) c->placed = false;
    }
    bodies_.erase(it);
    structureDirty_ = true;
}

btRigidBody* PhysicsWorld::BulletBody(const Rigidbody& body) {
    // Called from a vehicle's action inside Bullet's step, objects must not come or go: the
    // structural part waits for the next sync.
    if (structureDirty_ && !stepping_) Refresh();
    auto it = bodies_.find(body.physicsHandle());
    if (it == bodies_.end() || !it->second->body) return nullptr;
    ApplySettings(*it->second);
    if (it->second->dirty && !stepping_) RebuildBody(it->first, *it->second);
    return it->second->body.get();
}

PhysicsWorld::ColliderEntry* PhysicsWorld::FindCollider(int handle) const {
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), handle,
                               [](const auto& e, int h) { return e.first < h; });
    return it != colliders_.end() && it->first == handle ? it->second.get() : nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    if (int handle = object->getUserIndex(); handle != 0) {
        const ColliderEntry* entry = FindCollider(handle);
        return entry ? entry->collider.Get() : nullptr;
    }
    auto body = bodies_.find(object->getUserIndex2());
    if (body == bodies_.end()) return nullptr;
    const auto& children = body->second->children;
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) {
        if (children.size() != 1) return nullptr;
        childIndex = 0;
    }
    const ColliderEntry* entry = FindCollider(children[static_cast<size_t>(childIndex)].handle);
    return entry ? entry->collider.Get() : nullptr;
}

bool PhysicsWorld::IsTrigger(const btCollisionObject* object) const {
    return object && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    int bodyA = a->getUserIndex2(), bodyB = b->getUserIndex2();
    if (bodyA != 0 && bodyA == bodyB) return false;  // parts of one body
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) {
        return (IsTrigger(a) || IsTrigger(b)) && (bodyA != 0 || bodyB != 0);
    }
    return true;
}

int PhysicsWorld::BodyHandleFor(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->sceneObject().FindComponents<Rigidbody>()) {
            if (rb->physicsHandle() != 0 && bodies_.count(rb->physicsHandle())) {
                return rb->physicsHandle();
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Structure: which collider is where

void PhysicsWorld::Refresh() {
    structureDirty_ = false;
    // Members that died without leaving (world teardown, a destroyed object) go first.
    for (auto it = bodies_.begin(); it != bodies_.end();) {
        if (it->second->rigidbody) {
            ++it;
            continue;
        }
        if (it->second->inWorld) dynamics_->removeRigidBody(it->second->body.get());
        for (auto& [h, c] : colliders_) {
            if (c->body == it->first) c->placed = false;
        }
        it = bodies_.erase(it);
    }
    std::vector<int> dead;
    for (auto& [handle, entry] : colliders_) {
        if (!entry->collider) dead.push_back(handle);
    }
    for (int handle : dead) RemoveCollider(handle);

    for (auto& [handle, entry] : colliders_) {
        Collider& c = *entry->collider;
        int body = BodyHandleFor(c);
        bool trigger = c.isTrigger;
        int layer = std::clamp(c.sceneObject().layer, 0, 31);
        bool inBody = !trigger && body != 0;
        if (entry->placed && entry->body == body && entry->trigger == trigger &&
            entry->layer == layer && entry->inBody == inBody) {
            continue;
        }
        if (entry->inBody) {
            if (auto old = bodies_.find(entry->body); old != bodies_.end())
                old->second->dirty = true;
        }
        RemoveStandalone(*entry);
        entry->body = body;
        entry->trigger = trigger;
        entry->layer = layer;
        entry->inBody = inBody;
        entry->placed = true;
        if (inBody) {
            bodies_[body]->dirty = true;
        } else {
            PlaceStandalone(handle, *entry);
        }
    }
    for (auto& [handle, entry] : bodies_) {
        if (entry->dirty || !entry->body) RebuildBody(handle, *entry);
    }
}

void PhysicsWorld::RemoveStandalone(ColliderEntry& entry) {
    if (!entry.object) return;
    ++standaloneVersion_;
    WakeBodiesNear(*entry.object);  // what rested on it must fall
    dynamics_->removeCollisionObject(entry.object.get());
    entry.object.reset();
}

void PhysicsWorld::WakeBodiesNear(const btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    for (auto& [handle, entry] : bodies_) {
        if (!entry->inWorld || entry->kinematic || entry->body->isActive()) continue;
        btVector3 bodyMin, bodyMax;
        entry->body->getAabb(bodyMin, bodyMax);
        if (TestAabbAgainstAabb2(min, max, bodyMin, bodyMax)) entry->body->activate(true);
    }
}

void PhysicsWorld::PlaceStandalone(int handle, ColliderEntry& entry) {
    Collider& c = *entry.collider;
    entry.dims = c.Shape(c.transform().lossyScale());
    entry.shape = MakeShape(entry.dims);
    WorldPose(c, entry.position, entry.rotation);
    entry.object = std::make_unique<btCollisionObject>();
    entry.object->setCollisionShape(entry.shape.get());
    entry.object->setWorldTransform(ToBt(entry.position, entry.rotation));
    entry.object->setCollisionFlags(entry.trigger ? kTriggerFlags
                                                  : btCollisionObject::CF_STATIC_OBJECT);
    // A solid one rests: its bounds are not made again each step (a trigger stays awake, so it
    // still meets a body at rest).
    if (!entry.trigger) entry.object->setActivationState(ISLAND_SLEEPING);
    entry.object->setUserIndex(handle);
    entry.object->setUserIndex2(entry.trigger ? entry.body : 0);
    dynamics_->addCollisionObject(entry.object.get(), 1 << entry.layer, MaskOf(entry.layer));
    ++standaloneVersion_;
}

void PhysicsWorld::RebuildBody(int handle, BodyEntry& entry) {
    Rigidbody* rb = entry.rigidbody.Get();
    if (!rb) return;
    entry.dirty = false;
    ++rebuilds_;
    if (entry.inWorld) {
        dynamics_->removeRigidBody(entry.body.get());
        entry.inWorld = false;
    }
    Transform& t = rb->transform();
    Vector3 objectPosition = t.position();
    Quaternion objectRotation = t.rotation();
    Vector3 origin = objectPosition + objectRotation * rb->centerOfMass;

    auto compound = std::make_unique<btCompoundShape>();
    entry.children.clear();
    for (auto& [h, c] : colliders_) {
        if (!c->inBody || c->body != handle || !c->collider) continue;
        Collider& collider = *c->collider;
        BodyEntry::Child child{h, {}, {}, collider.Shape(collider.transform().lossyScale())};
        PoseInBody(collider, *rb, child.position, child.rotation);
        if (!c->shape || !(c->dims == child.dims)) {
            c->dims = child.dims;
            c->shape = MakeShape(child.dims);
        }
        compound->addChildShape(ToBt(child.position, child.rotation), c->shape.get());
        entry.children.push_back(child);
    }

    bool wasDynamic = entry.body && !entry.kinematic;
    entry.mass = std::max(rb->mass, 1e-7f);
    entry.kinematic = rb->isKinematic;
    entry.useGravity = rb->useGravity;
    entry.centerOfMass = rb->centerOfMass;
    entry.layer = std::clamp(rb->sceneObject().layer, 0, 31);
    entry.constraints = -1;  // forces the factors below

    btVector3 inertia(0, 0, 0);
    float mass = entry.kinematic ? 0.0f : entry.mass;
    if (!entry.kinematic) {
        if (compound->getNumChildShapes() > 0) {
            compound->calculateLocalInertia(mass, inertia);
        } else {
            btSphereShape(0.5f).calculateLocalInertia(mass, inertia);  // a body with no shape
        }
    }
    btTransform pose = ToBt(origin, objectRotation);
    if (!entry.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        entry.body = std::make_unique<btRigidBody>(info);
        entry.body->setLinearVelocity(ToBt(rb->restVelocity_));
        entry.body->setAngularVelocity(ToBt(rb->restAngularVelocity_));
    } else {
        entry.body->setCollisionShape(compound.get());
        entry.body->setMassProps(mass, inertia);
        entry.body->setWorldTransform(pose);
        entry.body->setInterpolationWorldTransform(pose);
    }
    entry.compound = std::move(compound);
    btRigidBody& body = *entry.body;
    body.setUserIndex(0);
    body.setUserIndex2(handle);
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (entry.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags);
        // A body its owner keeps awake for good (a car) stays so through a rebuild.
        if (!wasDynamic || body.getActivationState() != DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
        }
        body.setDeactivationTime(0);
    }
    body.setFlags(entry.useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                   : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.updateInertiaTensor();
    dynamics_->addRigidBody(&body, 1 << entry.layer, MaskOf(entry.layer));
    // addRigidBody sets world gravity on every body; the flag only guards later world changes.
    if (!entry.useGravity) body.setGravity(btVector3(0, 0, 0));
    entry.inWorld = true;
    ApplySettings(entry);
    entry.lastPosition = objectPosition;
    entry.lastRotation = objectRotation;
}

void PhysicsWorld::ApplySettings(BodyEntry& entry) {
    Rigidbody* rb = entry.rigidbody.Get();
    if (!rb || !entry.body) return;
    if (entry.kinematic != rb->isKinematic || entry.mass != std::max(rb->mass, 1e-7f) ||
        entry.centerOfMass != rb->centerOfMass ||
        entry.layer != std::clamp(rb->sceneObject().layer, 0, 31)) {
        entry.dirty = true;
        return;  // the caller rebuilds
    }
    btRigidBody& body = *entry.body;
    if (entry.useGravity != rb->useGravity) {
        entry.useGravity = rb->useGravity;
        if (rb->useGravity) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(gravity_));
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.activate();
    }
    if (entry.constraints != rb->constraints) {
        entry.constraints = rb->constraints;
        using namespace RigidbodyConstraints;
        int c = rb->constraints;
        body.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1,
                                       c & FreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1,
                                        c & FreezeRotationZ ? 0 : 1));
        body.activate();
    }
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::SyncTransforms() {
    if (stepping_) return;  // a query from inside Bullet's step sees the world as it stepped
    if (structureDirty_) Refresh();
    SyncColliderPoses();
    SyncBodies();
}

void PhysicsWorld::SyncColliderPoses() {
    for (auto& [handle, entry] : colliders_) {
        if (!entry->object) continue;
        if (!entry->collider) {
            structureDirty_ = true;
            continue;
        }
        Collider& c = *entry->collider;
        if (c.isTrigger != entry->trigger || c.sceneObject().layer != entry->layer) {
            structureDirty_ = true;  // taken up by the refresh below
            continue;
        }
        // Nothing it stands on changed: the pose is the one Bullet has; only the collider's
        // own size may have.
        const Transform& t = c.transform();
        if (SameChain(t, entry->chain) && c.localCenter() == entry->center) {
            if (c.Shape(entry->lossyScale) == entry->dims) continue;
        } else {
            RecordChain(t, entry->chain);
            entry->center = c.localCenter();
            entry->lossyScale = t.lossyScale();
        }
        ColliderShape dims = c.Shape(entry->lossyScale);
        Vector3 p;
        Quaternion q;
        WorldPose(c, p, q);
        bool moved = false;
        if (!(dims == entry->dims)) {
            entry->dims = dims;
            auto shape = MakeShape(dims);
            entry->object->setCollisionShape(shape.get());
            entry->shape = std::move(shape);
            moved = true;
        }
        if (p != entry->position || q != entry->rotation) {
            if (!entry->trigger) WakeBodiesNear(*entry->object);  // at its old place
            entry->position = p;
            entry->rotation = q;
            entry->object->setWorldTransform(ToBt(p, q));
            moved = true;
        }
        if (moved) {
            if (!entry->trigger) ++standaloneVersion_;  // triggers riding a car move every step
            dynamics_->updateSingleAabb(entry->object.get());
            if (!entry->trigger) WakeBodiesNear(*entry->object);  // and at its new one
        }
    }
    if (structureDirty_) Refresh();
}

void PhysicsWorld::SyncBodies() {
    for (auto& [handle, entryPtr] : bodies_) {
        BodyEntry& entry = *entryPtr;
        Rigidbody* rb = entry.rigidbody.Get();
        if (!rb || !entry.body) continue;
        ApplySettings(entry);
        // A child collider moved or reshaped relative to the body: rebuild its shape.
        if (!entry.dirty) {
            for (const auto& child : entry.children) {
                const ColliderEntry* c = FindCollider(child.handle);
                if (!c || !c->collider) {
                    entry.dirty = true;
                    break;
                }
                Collider& collider = *c->collider;
                Vector3 p;
                Quaternion q;
                PoseInBody(collider, *rb, p, q);
                if (p != child.position || q != child.rotation ||
                    !(collider.Shape(collider.transform().lossyScale()) == child.dims)) {
                    entry.dirty = true;
                    break;
                }
            }
        }
        if (entry.dirty) {
            RebuildBody(handle, entry);  // also places it at its transform
            continue;
        }
        Transform& t = rb->transform();
        Vector3 position = t.position();
        Quaternion rotation = t.rotation();
        if (position == entry.lastPosition && rotation == entry.lastRotation) continue;
        entry.lastPosition = position;
        entry.lastRotation = rotation;
        btTransform pose = ToBt(position + rotation * rb->centerOfMass, rotation);
        entry.body->setWorldTransform(pose);
        // Kinematic bodies keep the old interpolation pose: Bullet derives their velocity from it.
        if (!entry.kinematic) {
            entry.body->setInterpolationWorldTransform(pose);
            entry.body->activate();
        }
        dynamics_->updateSingleAabb(entry.body.get());
    }
}

void PhysicsWorld::Simulate(float dt) {
    if (dt <= 0) return;
    SyncTransforms();
    if (bodies_.empty()) {
        // Nothing moves and no pair can touch (a pair needs a body): Bullet's step would only
        // renew the bounds the sync already keeps. Pairs of bodies gone since part here.
        touching_.clear();
        ++steps_;
        DeliverTriggerEvents();
        return;
    }
    for (auto& [handle, entry] : bodies_) {
        Rigidbody* rb = entry->rigidbody.Get();
        if (!rb || !entry->inWorld || entry->kinematic) continue;
        btRigidBody& body = *entry->body;
        // Velocities set by hand still obey the frozen axes.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
        if (rb->drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + rb->drag * dt));
        if (rb->angularDrag > 0) {
            body.setAngularVelocity(body.getAngularVelocity() / (1 + rb->angularDrag * dt));
        }
    }
    stepping_ = true;
    dynamics_->stepSimulation(dt, 0, dt);
    stepping_ = false;
    for (int handle : std::exchange(deferredColliders_, {})) RemoveCollider(handle);
    for (int handle : std::exchange(deferredBodies_, {})) RemoveBody(handle);
    ++steps_;
    WriteBack();
    GatherTriggerPairs();
    DeliverTriggerEvents();
}

void PhysicsWorld::WriteBack() {
    auto& moving = movingBodies_;  // its room kept from step to step
    moving.clear();
    for (auto& [handle, entry] : bodies_) {
        if (!entry->rigidbody || !entry->inWorld || entry->kinematic) continue;
        if (!entry->body->isActive()) continue;
        moving.emplace_back(Depth(entry->rigidbody->transform()), entry.get());
    }
    // Parents first, so a child's world pose is not shifted by its parent's later write; equal
    // depths keep handle order. An insertion sort: no scratch room, and the list is short.
    for (size_t i = 1; i < moving.size(); ++i) {
        auto item = moving[i];
        size_t j = i;
        for (; j > 0 && item.first < moving[j - 1].first; --j) moving[j] = moving[j - 1];
        moving[j] = item;
    }
    for (auto& [depth, entry] : moving) {
        Rigidbody& rb = *entry->rigidbody;
        Transform& t = rb.transform();
        const btTransform& pose = entry->body->getWorldTransform();
        Quaternion rotation = glm::normalize(FromBt(pose.getRotation()));
        t.SetRotation(rotation);
        t.SetPosition(FromBt(pose.getOrigin()) - rotation * rb.centerOfMass);
        entry->lastPosition = t.position();
        entry->lastRotation = t.rotation();
    }
}

// ---------------------------------------------------------------------------------------------
// Triggers

void PhysicsWorld::GatherTriggerPairs() {
    std::set<std::pair<int, int>> now;
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!IsTrigger(a) && !IsTrigger(b)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            if (point.getDistance() > 0) continue;
            Collider* ca = ColliderOf(a, point.m_index0);
            Collider* cb = ColliderOf(b, point.m_index1);
            if (!ca || !cb) continue;
            int ha = ca->physicsHandle(), hb = cb->physicsHandle();
            now.emplace(std::min(ha, hb), std::max(ha, hb));
        }
    }
    for (const auto& pair : now) {
        if (touching_.count(pair)) continue;
        pending_.push_back(
            {FindCollider(pair.first)->collider, FindCollider(pair.second)->collider});
    }
    touching_ = std::move(now);
}

namespace {

bool TakesPart(const Collider& c) {
    return c.isInPhysicsWorld() && !c.IsDestroyQueued() && !c.sceneObject().IsDestroyQueued() &&
           c.isRunning();
}

// To every component of the collider's object, and of its body's object when that differs.
// Handlers may add components or switch things off: run over a snapshot, check before each call.
void SendTriggerEnter(Collider& self, Collider& other) {
    Ref<Collider> selfRef = &self, otherRef = &other;
    std::vector<SceneObject*> targets{&self.sceneObject()};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->sceneObject() != targets[0]) {
        targets.push_back(&rb->sceneObject());
    }
    std::vector<Ref<Component>> receivers;
    for (SceneObject* object : targets) {
        for (const auto& c : object->components()) receivers.emplace_back(c.get());
    }
    for (const Ref<Component>& receiver : receivers) {
        Component* c = receiver.Get();
        Collider* o = otherRef.Get();
        if (!o || !selfRef || !TakesPart(*o)) return;
        if (!c || c->IsDestroyQueued() || !c->IsAwoken()) continue;
        c->OnTriggerEnter(*o);
    }
}

}  // namespace

void PhysicsWorld::DeliverTriggerEvents() {
    std::vector<TriggerEvent> events = std::move(pending_);
    pending_.clear();
    for (const TriggerEvent& e : events) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b || !TakesPart(*a) || !TakesPart(*b)) continue;
        SendTriggerEnter(*a, *b);
        a = e.a.Get();
        b = e.b.Get();
        if (!a || !b || !TakesPart(*a) || !TakesPart(*b)) continue;
        SendTriggerEnter(*b, *a);
    }
}

// ---------------------------------------------------------------------------------------------
// Ray casts

namespace {

// Writes straight into the caller's list (its room reused across casts); `distance` holds the
// hit fraction until the cast is done.
struct RayCollector : btCollisionWorld::RayResultCallback {
    const PhysicsWorld* world = nullptr;
    int layerMask = ~0;
    bool hitTriggers = true;
    bool closestOnly = true;
    std::vector<RayHit>* hits = nullptr;

    // A standalone collider is judged here, before its shape is cast against: most of a board's
    // colliders lie on layers the ray skips. A body's parts are judged one by one below.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == nullptr || object->getUserIndex() == 0) return true;
        const Collider* c = world->ColliderOf(object, -1);
        return c != nullptr && Accepts(*c);
    }
    [[nodiscard]] bool Accepts(const Collider& c) const {
        return (layerMask & (1 << std::clamp(c.sceneObject().layer, 0, 31))) != 0 &&
               (hitTriggers || !c.isTrigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world->ColliderOf(r.m_collisionObject, child);
        if (!c || !Accepts(*c)) return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        RayHit hit;
        hit.distance = r.m_hitFraction;
        hit.normal = glm::normalize(FromBt(n));
        hit.collider = c;
        if (closestOnly) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hits->assign(1, hit);
        } else {
            m_collisionObject = r.m_collisionObject;
            hits->push_back(hit);
        }
        return m_closestHitFraction;
    }
};

}  // namespace

void PhysicsWorld::ForEachHit(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers,
                              bool closestOnly, std::vector<RayHit>& out) {
    out.clear();
    SyncTransforms();
    float length = std::isinf(maxDistance) ? Physics::kUnlimitedDistance : maxDistance;
    if (!(length > 0) || !std::isfinite(length)) return;
    float dirLength = glm::length(ray.direction);
    if (!(dirLength > 1e-12f) || !std::isfinite(dirLength)) return;
    Vector3 dir = ray.direction / dirLength;
    Vector3 to = ray.origin + dir * length;
    RayCollector collector;
    collector.world = this;
    collector.layerMask = layerMask;
    collector.hitTriggers = hitTriggers;
    collector.closestOnly = closestOnly;
    collector.hits = &out;
    dynamics_->rayTest(ToBt(ray.origin), ToBt(to), collector);
    for (RayHit& hit : out) {
        hit.distance *= length;
        hit.point = ray.origin + dir * hit.distance;
    }
    // Nearest first, ties in the order found; an insertion sort needs no scratch room and the
    // lists are short.
    for (size_t i = 1; i < out.size(); ++i) {
        RayHit moving = out[i];
        size_t j = i;
        for (; j > 0 && moving.distance < out[j - 1].distance; --j) out[j] = out[j - 1];
        out[j] = moving;
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask,
                           bool hitTriggers) {
    ForEachHit(ray, maxDistance, layerMask, hitTriggers, true, closestHit_);
    if (closestHit_.empty()) return false;
    hit = closestHit_.front();
    return true;
}

std::vector<RayHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                             bool hitTriggers) {
    std::vector<RayHit> hits;
    ForEachHit(ray, maxDistance, layerMask, hitTriggers, false, hits);
    return hits;
}

}  // namespace bt
