#pragma once
// A half-line in world space: where it starts and which way it points.

#include "platform/runtime/Math.h"

namespace bt {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};  // not necessarily normalised; ray casts normalise it

    [[nodiscard]] Vector3 GetPoint(float distance) const {
        return origin + glm::normalize(direction) * distance;
    }
};

}  // namespace bt
