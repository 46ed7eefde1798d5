#pragma once
// Widens the race camera's view while a nitro runs: field of view = fovRange.x + (fovRange.y -
// fovRange.x) * clamp01(Range), where Range is written by the nitro routine.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Camera;

class CameraControllerForNitros : public Component {
  public:
    Ref<Camera> mainCamera;
    Vector2 fovRange{60, 75};       // x without nitro, y at full nitro
    static inline float Range = 0;  // 0..1, shared with the car's nitro routine

    void Start() override;
    void Update() override;
};

}  // namespace bt
