/*
 * Works out world values on demand from the local ones by walking up the parents; nothing is
 * cached, so a change to a parent shows at once in its children. World setters convert back to
 * local values. Hierarchy changes must keep parent_ and the parent's children_ list in agreement.
 */
#include "platform/runtime/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/SceneObject.h"

namespace bt {

glm::mat4 Transform::LocalToWorld() const {
    // Read from right to left: scale, then rotate, then translate. With scale 2 and position (5,
    // 0, 0), the local point (1, 0, 0) lands at (7, 0, 0) when unrotated.
    glm::mat4 local = glm::translate(glm::mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1), relativeScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
    // Undoes the parent's rotation on the left, so that rotation() multiplies back to the wanted
    // value.
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * relativeScale : relativeScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(LocalToWorld() * glm::vec4(local, 1));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1));
}

void Transform::Rotate(Vector3 eulerDegrees) {
    // Multiplying on the right turns about the local axes; normalizing stops rounding errors from
    // building up.
    localRotation = glm::normalize(localRotation * QuaternionFromEuler(eulerDegrees));
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target at its own position gives no direction, and normalizing a zero vector would yield
    // NaNs.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // World values must be read before the links change, as they depend on the old parent.
    Vector3 pos = position();
    Quaternion rot = rotation();
    Vector3 scale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1);
        // Divides out the new parent's scale per axis: world scale 6 under a parent of scale 2
        // gives 3. A zero axis keeps the world value, avoiding a division by zero.
        relativeScale =
            Vector3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                    ps.z != 0 ? scale.z / ps.z : scale.z);
    }
    owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        // For "Arm/Hand", the first round looks for "Arm" and leaves "Hand"; the first sibling
        // with a matching name wins. An empty path returns this transform.
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->sceneObject().name == head) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_->children_.push_back(this);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace bt
