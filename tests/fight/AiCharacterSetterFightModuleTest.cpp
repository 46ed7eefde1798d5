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
    SceneObject* root = world.CreateObject("Setter");
    root->SetLive(false);
    auto* setter = root->AttachComponent<AiCharacterSetterFightModule>();
    setter->slapTurnManager = world.CreateObject("Turns")->AttachComponent<SlapTurnManager>();
    for (int i = 0; i < 10; ++i) {
        setter->allAiCharactersForAvatar.emplace_back(world.CreateObject("Avatar"));
        SceneObject* fighter = world.CreateObject("Fighter" + std::to_string(i));
        fighter->AttachComponent<CharacterSlapController>();
        setter->allAiCharactersForFight.emplace_back(fighter);
    }
    root->SetLive(true);  // wakes now, as a scene load would
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(setter->allAiCharactersForAvatar[i]->liveSelf(), i == 3);
        EXPECT_EQ(setter->allAiCharactersForFight[i]->liveSelf(), i == 3);
    }
    EXPECT_EQ(setter->slapTurnManager->aiSlapController.Get(),
              setter->allAiCharactersForFight[3]->FindComponent<CharacterSlapController>());
}

}  // namespace
}  // namespace bt::test
