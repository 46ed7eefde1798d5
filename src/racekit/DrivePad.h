#pragma once
// One pad of an on-screen driving panel (a steering arrow, the throttle, the brake): while a
// finger is held on it, its panel adds the pad's axis values. Pads are read by their panel,
// so two thumbs on two pads steer and accelerate at once.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class DrivePad : public Component {
  public:
    // --- scene-file fields
    float horizontal = 0;  // steering while held, -1 left .. 1 right
    float vertical = 0;    // throttle while held, -1 brake and reverse .. 1 full throttle

    // --- state
    bool held = false;  // a finger is on the pad this frame

    // Whether one of `points` (logical screen pixels) lies on the pad; sets `held` and shows it.
    bool Hold(const std::vector<Vector2>& points);
};

}  // namespace bt
