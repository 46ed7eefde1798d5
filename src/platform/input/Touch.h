#pragma once
// One finger on the screen, as mobile-style code reads it each frame.

#include "platform/runtime/Math.h"

namespace bt {

enum class TouchPhase {
    Began,       // went down this frame
    Moved,       // held and moved since the last frame
    Stationary,  // held and still
    Ended,       // lifted this frame
    Canceled,    // taken away by the system this frame (focus lost)
    Cancelled = Canceled,
};

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};       // logical pixels, origin bottom left
    Vector2 deltaPosition{0, 0};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace bt
