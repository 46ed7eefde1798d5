#pragma once
// Marks an object whose drawn shapes turn to face the camera (a bar over a fighter, a sign):
// the window draws it and everything under it as if it had the camera's rotation. Plain state:
// the transform itself is never touched, so nothing headless pays for it.

#include "platform/runtime/Component.h"

namespace bt {

class FaceCamera : public Component {};

}  // namespace bt
