#pragma once
// Turns an animated fighter into a ragdoll at the knockout: its body parts stop following the
// animation and fly off with one push.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class Animator;

class DieEffect : public Component {
  public:
    Ref<Animator> myAnimator;                  // looked up on this object on the first frame
    Vector3 forceVector{0, 2, -4};             // velocity change of every body part, world axes
    static constexpr float kTipHeight = 0.7f;  // the push lands this far above each part's middle

    void TriggerDieEffect();

    void Start() override;
};

}  // namespace bt
