// The match shows the opponent the merge scene announced and hands its fighter to the loop.

#include "fight/AiCharacterSetterFightModule.h"
#include "fight/FightFixture.h"
#include "fight/RaceManager.h"

namespace bt::test {
namespace {

TEST(AiCharacterSetterFightModule, IndexIsTheOneBeforeTheRaisedCounter) {
    EXPECT_EQ(AiCharacterSetterFightModule::OpponentIndex(1, 10), 0);
    EXPECT_EQ(AiCharacterSetterFightModule::OpponentIndex(10, 10), 9);
    EXPECT_EQ(AiCharacterSetterFightModule::OpponentIndex(11, 10), 0);
    EXPECT_EQ(AiCharacterSetterFightModule::OpponentIndex(0, 10), 9);  // never below the list
    EXPECT_EQ(AiCharacterSetterFightModule::OpponentIndex(3, 0), -1);
}

class AiCharacterSetterFightModuleTest : public FightWorldTest {};

TEST_F(AiCharacterSetterFightModuleTest, ShowsTheAnnouncedOpponentBeforeAnyoneStarts) {
    RaceManager::SetNumberOfRacesUserHasCompleted(14);  // accepted as the 14th: entry 3
    GameObject* root = world.CreateObject("Setter");
    root->SetActive(false);
    auto* setter = root->AddComponent<AiCharacterSetterFightModule>();
    setter->slapTurnManager = world.CreateObject("Turns")->AddComponent<SlapTurnManager>();
    for (int i = 0; i < 10; ++i) {
        setter->allAiCharactersForAvatar.emplace_back(world.CreateObject("Avatar"));
        GameObject* fighter = world.CreateObject("Fighter" + std::to_string(i));
        fighter->AddComponent<CharacterSlapController>();
        setter->allAiCharactersForFight.emplace_back(fighter);
    }
    root->SetActive(true);  // wakes now, as a scene load would
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(setter->allAiCharactersForAvatar[i]->activeSelf(), i == 3);
        EXPECT_EQ(setter->allAiCharactersForFight[i]->activeSelf(), i == 3);
    }
    EXPECT_EQ(setter->slapTurnManager->aiSlapController.Get(),
              setter->allAiCharactersForFight[3]->GetComponent<CharacterSlapController>());
}

}  // namespace
}  // namespace bt::test
