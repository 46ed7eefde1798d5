#pragma once
// A fighter's hit power as a float, read from the stored stats on the first frame.

#include "platform/runtime/Component.h"

namespace bt {

class CharacterSlapPowerController : public Component {
  public:
    bool isPlayerStats = false;  // PlayerHitPower when set, else AiHitPower
    float currentPower = 0;

    void Start() override;
};

}  // namespace bt
