/*
 * Holds an object's local placement as plain data and derives its world placement through the
 * chain of parents. Local values may be written directly, while world values go through setters
 * that convert them. Links change through SetParent, which keeps both ends in step and tells the
 * owning object.
 */
#pragma once
// Position, rotation and scale of a SceneObject, relative to its parent. Owned by its object;
// parent and child links stay inside one hierarchy, so plain pointers are safe here.

#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"

namespace bt {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    // Parent and children hold this transform's address, so a copy would carry links that do not
    // point back to it.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] SceneObject& sceneObject() const noexcept { return *owner_; }

    // --- local values
    Vector3 localPosition{0, 0, 0};
    // Identity, with w first.
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 relativeScale{1, 1, 1};

    [[nodiscard]] Vector3 localEulerAngles() const { return EulerFromQuaternion(localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation = QuaternionFromEuler(degrees); }

    // --- world values
    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 world);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(Quaternion world);
    // Angles pass through a quaternion, so they may come back as a different set describing the
    // same rotation.
    [[nodiscard]] Vector3 eulerAngles() const { return EulerFromQuaternion(rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(QuaternionFromEuler(degrees)); }
    // Multiplies scales per axis and leaves rotation out, so it is only approximate under a
    // rotated parent with uneven scale.
    [[nodiscard]] Vector3 lossyScale() const;
    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    [[nodiscard]] glm::mat4 LocalToWorld() const;
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
    // Rotation only: neither position nor scale affects the result.
    [[nodiscard]] Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    // The delta is in world axes.
    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDegrees);  // about the local axes
    void LookAt(Vector3 worldTarget, Vector3 worldUp = {0, 1, 0});

    // --- hierarchy
    [[nodiscard]] Transform* parent() const noexcept { return parent_; }
    // When worldPositionStays is false, the local values are kept and the object moves with its
    // new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const noexcept { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& children() const noexcept { return children_; }
    [[nodiscard]] Transform* Find(std::string_view path) const;  // "Child/Grandchild"
    [[nodiscard]] int GetSiblingIndex() const;
    void SetAsLastSibling();
    [[nodiscard]] bool IsChildOf(const Transform& other) const;  // true for itself too
    [[nodiscard]] Transform& root();

  private:
    friend class SceneObject;
    friend class World;
    // Unlinks both ends without notifying the owner.
    void DetachFromParent();

    SceneObject* owner_;
    // Null for a root.
    Transform* parent_ = nullptr;
    // The order is the sibling order that GetSiblingIndex reports.
    std::vector<Transform*> children_;
};

}  // namespace bt
