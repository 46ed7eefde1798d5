/*
 * Turns a set of joints from their current rotation to a slack one over a short time. GoLimp finds
 * the joints and fixes both end rotations; AfterUpdate then blends between them and writes the
 * local rotations until the duration has passed.
 */
#include "platform/animation/LimpJoints.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

void LimpJoints::GoLimp() {
    bound_.clear();
    for (const LimpJoint& j : joints) {
        Transform* t = Animator::FindJoint(transform(), j.joint);
        if (!t) continue;
        Quaternion from = t->localRotation;
        // Multiplying on the right turns the joint about its own axes, after the pose it already
        // has.
        bound_.push_back({&t->sceneObject(), from, from * QuaternionFromEuler(j.angles)});
    }
    started_ = true;
    elapsed_ = 0;
}

void LimpJoints::AfterUpdate() {
    // Tested before the time is added, so the frame that passes the duration still writes the
    // exact end pose.
    if (!started_ || elapsed_ > duration) return;
    elapsed_ += Time::frameSeconds();
    // Out-back easing: past the slack pose a little, then settled on it.
    float u = std::clamp(elapsed_ / std::max(duration, 1e-3f), 0.0f, 1.0f) - 1;
    // u runs from -1 to 0, which takes w from 0 to 1; at u = -0.25 it is about 1.04, the
    // overshoot.
    float w = 1 + u * u * (2.2f * u + 1.2f);
    for (const Bound& b : bound_) {
        if (SceneObject* o = b.object.Get())
            o->transform().localRotation = glm::normalize(glm::slerp(b.from, b.to, w));
    }
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<LimpJoints>("LimpJoints")
                                              .Field("joints", &LimpJoints::joints)
                                              .Field("duration", &LimpJoints::duration)
                                              .Method("GoLimp", &LimpJoints::GoLimp)
                                              .Register();
}  // namespace

}  // namespace bt
