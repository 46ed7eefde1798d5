/*
 * Switches the listed opponents off, then switches on the one at the stored fight counter's ladder
 * place, as avatar and as fighter, and gives that fighter's slap controller to the turn manager.
 * The fight list sets the ladder's length; the avatar list just follows the same index.
 */
#include "fight/AiCharacterSetterFightModule.h"

#include "fight/CharacterSlapController.h"
#include "fight/RaceManager.h"
#include "fight/SlapTurnManager.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

int AiCharacterSetterFightModule::OpponentIndex(int counter, int ladderLength) {
    if (ladderLength <= 0) return -1;
    // A counter of 0 (the scene opened before any accept) wraps to the last entry, never below 0.
    return RaceManager::LadderPosition(counter - 1, ladderLength);
}

void AiCharacterSetterFightModule::Awake() {
    for (const Ref<SceneObject>& o : allAiCharactersForAvatar) {
        if (SceneObject* g = o.Get()) g->SetLive(false);
    }
    for (const Ref<SceneObject>& o : allAiCharactersForFight) {
        if (SceneObject* g = o.Get()) g->SetLive(false);
    }
    const int counter = RaceManager::NumberOfRacesUserHasCompleted();
    // Accepting raised the counter before this scene loaded, so 3 picks index 2, and on a ladder
    // of ten 11 picks index 0 again.
    const int index = OpponentIndex(counter, static_cast<int>(allAiCharactersForFight.size()));
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    // The index is bounded by the fight list's length, so a shorter avatar list needs its own
    // check.
    if (i < allAiCharactersForAvatar.size()) {
        if (SceneObject* g = allAiCharactersForAvatar[i].Get()) g->SetLive(true);
    }
    SceneObject* fighter = allAiCharactersForFight[i].Get();
    if (!fighter) return;
    fighter->SetLive(true);
    if (SlapTurnManager* manager = slapTurnManager.Get()) {
        manager->aiSlapController = fighter->FindComponent<CharacterSlapController>();
    }
}

namespace {
using A = AiCharacterSetterFightModule;
[[maybe_unused]] const bool kRegistered =
    Reflect<A>("AiCharacterSetterFightModule")
        .Field("allAiCharactersForAvatar", &A::allAiCharactersForAvatar)
        .Field("allAiCharactersForFight", &A::allAiCharactersForFight)
        .Field("slapTurnManager", &A::slapTurnManager)
        .Register();
}  // namespace

}  // namespace bt
