/*
 * Forwards velocities, forces and sleep calls to the Bullet body that PhysicsWorld keeps for the
 * component, fetched anew on each call so that changed settings are applied first. OnEnable
 * obtains the handle this rests on and OnDisable gives it up; without one, velocities are read
 * from and written to the rest fields, and forces are dropped. Pose calls touch only the
 * transform, which PhysicsWorld reads later. Pushes and velocity setters end by activating the
 * body, because Bullet does not integrate a sleeping one.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {

namespace {

// Null while the component holds no handle; physics_ must not be followed then, since OnDisable
// clears both.
btRigidBody* BodyOf(const Rigidbody& rb) {
    if (!rb.isInPhysicsWorld()) return nullptr;
    return rb.physicsWorld()->BulletBody(rb);
}

// Forces act on dynamic bodies only; a kinematic body is moved through its transform.
btRigidBody* DynamicBodyOf(const Rigidbody& rb) {
    // The settings are applied by now, so isKinematicObject() already shows an isKinematic changed
    // just before. Leaving kinematic bodies out also keeps the divisions by getInvMass() below
    // away from an inverse mass that may be zero.
    btRigidBody* body = BodyOf(rb);
    return body && !body->isKinematicObject() ? body : nullptr;
}

}  // namespace

// Leaves handle_, physics_ and the rest velocities at their defaults. With a copied handle,
// OnEnable would return early and the copy's OnDisable would remove the original's body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints),
      centerOfMass(other.centerOfMass) {}

// --- motion

Vector3 Rigidbody::velocity() const {
    btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getLinearVelocity()) : restVelocity_;
}

// Out of the world the value is kept for velocity() to return; on a kinematic body in the world it
// is dropped.
void Rigidbody::SetVelocity(Vector3 value) {
    btRigidBody* body = BodyOf(*this);
    if (!body) {
        restVelocity_ = value;
        return;
    }
    if (body->isKinematicObject()) return;
    body->setLinearVelocity(ToBt(value));
    body->activate();
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* body = BodyOf(*this);
    return body ? FromBt(body->getAngularVelocity()) : restAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 value) {
    btRigidBody* body = BodyOf(*this);
    if (!body) {
        restAngularVelocity_ = value;
        return;
    }
    if (body->isKinematicObject()) return;
    body->setAngularVelocity(ToBt(value));
    body->activate();
}

// Worked out from the transform and the field, so it needs no Bullet body and follows a transform
// moved since the last step.
Vector3 Rigidbody::worldCenterOfMass() const {
    return transform().position() + transform().rotation() * centerOfMass;
}

// --- pose: the transform is the truth; the world takes it up before its next step or query

Vector3 Rigidbody::position() const {
    return transform().position();
}
void Rigidbody::SetPosition(Vector3 value) {
    transform().SetPosition(value);
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}
void Rigidbody::SetRotation(Quaternion value) {
    // Rotation maths expects a unit quaternion; glm turns one of zero length into the identity.
    transform().SetRotation(glm::normalize(value));
}
void Rigidbody::MovePosition(Vector3 value) {
    SetPosition(value);
}
void Rigidbody::MoveRotation(Quaternion value) {
    SetRotation(value);
}

// --- forces

void Rigidbody::AddForce(Vector3 force, PushKind mode) {
    btRigidBody* body = DynamicBodyOf(*this);
    if (!body) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case PushKind::Force:
            body->applyCentralForce(f);
            break;
        case PushKind::Acceleration:
            // Multiplies by the mass, which Bullet divides out again: 3 m/s^2 on 2 kg is 3 / 0.5 =
            // 6 N.
            body->applyCentralForce(f / body->getInvMass());
            break;
        case PushKind::Impulse:
            body->applyCentralImpulse(f);
            break;
        case PushKind::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves, but
            // setLinearVelocity does not. Without it a push would move a locked axis: (4, 0, 2)
            // with factor (1, 1, 0) adds (4, 0, 0).
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate();
}

void Rigidbody::AddRelativeForce(Vector3 force, PushKind mode) {
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, PushKind mode) {
    btRigidBody* body = DynamicBodyOf(*this);
    if (!body) return;
    btVector3 f = ToBt(force);
    // Bullet takes the point of attack relative to the centre of mass, in world axes.
    btVector3 arm = ToBt(worldPoint) - body->getCenterOfMassPosition();
    float mass = 1 / body->getInvMass();
    switch (mode) {
        case PushKind::Force:
            body->applyForce(f, arm);
            break;
        case PushKind::Acceleration:
            // Scaling by the mass makes the change at the centre mass-independent; the spin still
            // goes through the body's inertia.
            body->applyForce(f * mass, arm);
            break;
        case PushKind::Impulse:
            body->applyImpulse(f, arm);
            break;
        case PushKind::VelocityChange:
            body->applyImpulse(f * mass, arm);
            break;
    }
    body->activate();
}

void Rigidbody::AddTorque(Vector3 torque, PushKind mode) {
    btRigidBody* body = DynamicBodyOf(*this);
    if (!body) return;
    btVector3 t = ToBt(torque);
    float step = world().time().stepSeconds;
    switch (mode) {
        case PushKind::Force:
            body->applyTorque(t);
            break;
        case PushKind::Impulse:
            body->applyTorqueImpulse(t);
            break;
        // Mass-independent torques change the spin directly: over one step, or at once.
        case PushKind::Acceleration:
            // Takes effect in the velocity now instead of gathering until the step: 10 rad/s^2
            // with a step of 0.02 s adds 0.2 rad/s.
            body->setAngularVelocity(body->getAngularVelocity() +
                                     t * step * body->getAngularFactor());
            break;
        case PushKind::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate();
}

void Rigidbody::AddRelativeTorque(Vector3 torque, PushKind mode) {
    AddTorque(transform().rotation() * torque, mode);
}

// --- sleep

void Rigidbody::Sleep() {
    // The velocities are cleared first so that the body does not resume its old motion when
    // something wakes it.
    if (btRigidBody* body = DynamicBodyOf(*this)) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = DynamicBodyOf(*this)) body->activate(true);
}

// False for kinematic bodies and out of the world, not only for awake ones.
bool Rigidbody::IsSleeping() const {
    btRigidBody* body = DynamicBodyOf(*this);
    return body && !body->isActive();
}

// --- lifecycle

void Rigidbody::OnEnable() {
    // Handles start at 1, so 0 can stand for "not in the world"; the test keeps a repeated call
    // from adding a second body.
    if (handle_ != 0) return;
    physics_ = &world().Service<PhysicsWorld>();
    handle_ = physics_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (handle_ == 0) return;
    physics_->RemoveBody(handle_);
    handle_ = 0;
    physics_ = nullptr;
}

namespace {
// Only the initialiser matters: it registers the type during static initialisation. Handle and
// rest velocities are left out, being run-time state.
[[maybe_unused]] const bool kRegistered = Reflect<Rigidbody>("Rigidbody")
                                              .Field("mass", &Rigidbody::mass)
                                              .Field("drag", &Rigidbody::drag)
                                              .Field("angularDrag", &Rigidbody::angularDrag)
                                              .Field("useGravity", &Rigidbody::useGravity)
                                              .Field("isKinematic", &Rigidbody::isKinematic)
                                              .Field("constraints", &Rigidbody::constraints)
                                              .Field("centerOfMass", &Rigidbody::centerOfMass)
                                              .Method("Sleep", &Rigidbody::Sleep)
                                              .Method("WakeUp", &Rigidbody::WakeUp)
                                              .Register();
}  // namespace

}  // namespace bt
