#pragma once
// A fighter's health, read from the stored stats on the first frame; never below 0.

#include "platform/runtime/Component.h"

namespace bt {

class CharacterUIStatController;

class CharacterHealthController : public Component {
  public:
    bool isPlayerStats = false;  // PlayerHealthValue when set, else AiHealthValue
    float currentHealth = 0;
    Ref<CharacterUIStatController> characterUIStatController;

    void DecreaseHealth(float decreaseHealth);
    [[nodiscard]] bool IsAlive() const { return currentHealth > 0; }

    void Start() override;
};

}  // namespace bt
