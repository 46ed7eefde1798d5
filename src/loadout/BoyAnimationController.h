#pragma once
// Switches the character's animator to running once a treadmill is fitted and to holding a
// dumbbell once a dumbbell is fitted.

#include "platform/runtime/Component.h"

namespace bt {

class Animator;
class IdleCarConfigureController;

class BoyAnimationController : public Component {
  public:
    Ref<Animator> myAnimator;
    Ref<IdleCarConfigureController> idleCarConfigureController;

    void Update() override;
};

}  // namespace bt
