#pragma once
// Small geometry helpers of the racing kit.

#include <cmath>

#include "platform/runtime/Math.h"

namespace bt::RaceMath {

// The rotation that turns +Z to `forward` and keeps +Y as close to `up` as it can.
[[nodiscard]] inline Quaternion LookRotation(Vector3 forward, Vector3 up = {0, 1, 0}) {
    if (glm::length(forward) < 1e-6f) return Quaternion(1, 0, 0, 0);
    Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vector3(1, 0, 0);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

// The turn from `from` to `to` seen from above, in degrees: positive to the right (clockwise
// about +Y), 0 when either has no length on the ground.
[[nodiscard]] inline float SignedAngle(Vector3 from, Vector3 to) {
    from.y = 0;
    to.y = 0;
    if (glm::length(from) < 1e-5f || glm::length(to) < 1e-5f) return 0;
    from = glm::normalize(from);
    to = glm::normalize(to);
    return glm::degrees(
        std::atan2(glm::dot(glm::cross(from, to), Vector3(0, 1, 0)), glm::dot(from, to)));
}

}  // namespace bt::RaceMath
