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

}  // namespace bt::RaceMath
