#pragma once
// Shows, in the fight scene, the opponent the merge scene announced, and hands its fighter to
// the turn manager. Runs when the scene's objects wake, before any of them starts.

#include <vector>

#include "platform/runtime/Component.h"

namespace bt {

class SlapTurnManager;

class AiCharacterSetterFightModule : public Component {
  public:
    std::vector<Ref<SceneObject>> allAiCharactersForAvatar;  // same ladder order as the panel's
    std::vector<Ref<SceneObject>> allAiCharactersForFight;   // each with a CharacterSlapController
    Ref<SlapTurnManager> slapTurnManager;

    // (counter - 1) mod 10: the counter was raised on accept.
    [[nodiscard]] static int OpponentIndex(int counter, int ladderLength);

    void Awake() override;
};

}  // namespace bt
