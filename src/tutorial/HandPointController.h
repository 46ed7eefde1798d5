#pragma once
// An invisible marker for the tutorial hand: while its object is active it is the hand's
// target. Sits on a checkpoint object (or under one) and rides with it.

#include "platform/runtime/Component.h"

namespace bt {

class HandPointController : public Component {
  public:
    void OnEnable() override;   // hides its own image, becomes the hand's target
    void OnDisable() override;  // clears the target, even if another marker took it meanwhile
};

}  // namespace bt
