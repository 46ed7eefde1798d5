#pragma once
// A texture scroller: moves its renderer's main texture vertically, one full cycle every
// `movementSpeed` seconds, wrapping to 0 (never resting at 1). The treadmill belt of the idle
// scene sets its speed from the tap meter.

#include "platform/runtime/Component.h"

namespace bt {

class MeshRenderer;

class JumpCheckerAnimator : public Component {
  public:
    // --- scene-file fields (and the idle scene's character mover)
    float movementSpeed = 1;  // seconds for one full scroll

    // --- lifecycle
    void Start() override;
    void Update() override;

  private:
    Ref<MeshRenderer> myMaterial_;  // the renderer whose own material scrolls; none: nothing to do
};

}  // namespace bt
