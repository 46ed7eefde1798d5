/*
 * Picks one opponent from the race counter, shows its avatar and its fighter, and hides the
 * others. Both lists are indexed by the same ladder position, so their order must match. The
 * chosen fighter's slap controller is then written into the turn manager, during Awake so that it
 * is in place before the first Start.
 */
#include "fight/AiCharacterSetterFightModule.h"

#include "fight/CharacterSlapController.h"
#include "fight/RaceManager.h"
#include "fight/SlapTurnManager.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

// The counter runs one ahead of the ladder, so 1 selects entry 0. An empty ladder gives -1, on
// which Awake leaves with nobody shown.
int AiCharacterSetterFightModule::OpponentIndex(int counter, int ladderLength) {
    if (ladderLength <= 0) return -1;
    // A counter of 0 (the scene opened before any accept) wraps to the last entry, never below 0.
    return RaceManager::LadderPosition(counter - 1, ladderLength);
}

void AiCharacterSetterFightModule::Awake() {
    for (const Ref<GameObject>& o : allAiCharactersForAvatar) {
        if (GameObject* g = o.Get()) g->SetActive(false);
    }
    for (const Ref<GameObject>& o : allAiCharactersForFight) {
        if (GameObject* g = o.Get()) g->SetActive(false);
    }
    const int counter = RaceManager::NumberOfRacesUserHasCompleted();
    const int index = OpponentIndex(counter, static_cast<int>(allAiCharactersForFight.size()));
    if (index < 0) return;
    const auto i = static_cast<size_t>(index);
    // The index was wrapped to the length of the fight list, so a shorter avatar list needs its
    // own check.
    if (i < allAiCharactersForAvatar.size()) {
        if (GameObject* g = allAiCharactersForAvatar[i].Get()) g->SetActive(true);
    }
    GameObject* fighter = allAiCharactersForFight[i].Get();
    if (!fighter) return;
    fighter->SetActive(true);
    if (SlapTurnManager* manager = slapTurnManager.Get()) {
        manager->aiSlapController = fighter->GetComponent<CharacterSlapController>();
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
