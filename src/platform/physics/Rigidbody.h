#pragma once
// A body moved by the physics world. Its shape is made of the solid colliders on its object and
// on children that have no Rigidbody of their own. Dynamic bodies write their pose back into the
// transform after each fixed step; kinematic bodies follow their transform. Moving the transform
// of a dynamic body by hand teleports it (velocity kept) before the next step.
//
// Settings are plain fields: a change is taken up by the next call on the body or the next step,
// so `isKinematic = false` followed by AddForce(v, PushKind::VelocityChange) acts at once.

#include <cstdint>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class PhysicsWorld;

enum class PushKind {
    Force,           // mass-dependent, over the step
    Acceleration,    // mass-independent, over the step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

// Bit flags of the scene files' constraints field; positions and rotations in world axes.
namespace RigidbodyConstraints {
constexpr int None = 0;
constexpr int FreezePositionX = 2;
constexpr int FreezePositionY = 4;
constexpr int FreezePositionZ = 8;
constexpr int FreezeRotationX = 16;
constexpr int FreezeRotationY = 32;
constexpr int FreezeRotationZ = 64;
constexpr int FreezePosition = 14;
constexpr int FreezeRotation = 112;
constexpr int FreezeAll = 126;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);  // copies the settings, never the body

    // --- scene-file fields
    float mass = 1;  // kilograms; at least 1e-7
    float drag = 0;  // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;
    Vector3 centerOfMass{0, 0, 0};  // local to the object

    // --- motion (world space)
    [[nodiscard]] Vector3 velocity() const;
    void SetVelocity(Vector3 value);
    [[nodiscard]] Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 value);
    [[nodiscard]] Vector3 worldCenterOfMass() const;

    // --- pose
    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 value);  // teleports body and transform
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(Quaternion value);
    void MovePosition(Vector3 value);  // kinematic: reaches it in the next step
    void MoveRotation(Quaternion value);

    // --- forces; all ignored on kinematic bodies and bodies out of the world
    void AddForce(Vector3 force, PushKind mode = PushKind::Force);
    void AddRelativeForce(Vector3 force, PushKind mode = PushKind::Force);  // local axes
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, PushKind mode = PushKind::Force);
    void AddTorque(Vector3 torque, PushKind mode = PushKind::Force);
    void AddRelativeTorque(Vector3 torque, PushKind mode = PushKind::Force);

    // --- sleep
    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;

    // --- links
    [[nodiscard]] bool isInPhysicsWorld() const noexcept { return handle_ != 0; }
    [[nodiscard]] int physicsHandle() const noexcept { return handle_; }  // 0: not in the world
    [[nodiscard]] PhysicsWorld* physicsWorld() const noexcept { return physics_; }

    // --- lifecycle
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    int handle_ = 0;                   // into PhysicsWorld's tables; never copied
    PhysicsWorld* physics_ = nullptr;  // the world's, while in it: asked many times a step
    Vector3 restVelocity_{0, 0, 0};    // kept while out of the world
    Vector3 restAngularVelocity_{0, 0, 0};
};

}  // namespace bt
