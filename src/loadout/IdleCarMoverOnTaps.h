#pragma once
// Runs the character and the treadmill belt faster as the tap meter's character intensity
// rises: the animator's "runningSpeed" and the belt's cycle time follow it every frame.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class Animator;
class IdleCarConfigureController;
class JumpCheckerAnimator;

class IdleCarMoverOnTaps : public Component {
  public:
    static const int kRunningSpeed;  // "runningSpeed", hashed once

    // --- scene-file fields
    float minMovementForTutorial = 0, maxMovementForTutorial = 0;  // kept for the scene; unused
    float minMovement = 0, maxMovement = 0, movementSpeed = 0;     // kept for the scene; unused
    Ref<IdleCarConfigureController> idleCarConfigureController;    // kept for the scene; unused
    Ref<Animator> playerAnimator;
    Vector2 animatorRunningSpeed{1, 2.5f};  // "runningSpeed" at intensity 0 (x) and 1 (y)
    Ref<JumpCheckerAnimator> treadMill;
    Vector2 treadMillSpeed{2, 0.4f};  // belt cycle seconds at intensity 0 (x) and 1 (y)

    void Update() override;
};

}  // namespace bt
