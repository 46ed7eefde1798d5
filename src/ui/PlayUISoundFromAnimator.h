#pragma once
// Lets animation events play interface sounds: an event calling PlaySound with a clip name.

#include <string>

#include "platform/runtime/Component.h"

namespace bt {

class PlayUISoundFromAnimator : public Component {
  public:
    void PlaySound(std::string clip);
};

}  // namespace bt
