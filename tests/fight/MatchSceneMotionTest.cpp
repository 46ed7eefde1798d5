// The match scene as shipped, played headless: the fighters' limbs move with the slap, the hit
// sounds and shakes, the tap prompt follows the player's turn, and the knocked-out loser ends up
// lying on the floor.

#include <cmath>
#include <filesystem>

#include "FightFixture.h"
#include "loadout/IdleCarConfigureController.h"
#include "platform/animation/CameraShake.h"
#include "platform/animation/HitFlash.h"
#include "platform/animation/LimpJoints.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundEffects.h"
#include "platform/audio/VoiceMixer.h"
#include "platform/runtime/Assets.h"
#include "platform/visual/MeshRenderer.h"

namespace bt::test {
namespace {

class MatchSceneMotionTest : public FightWorldTest {
  protected:
    static constexpr float kDt =
        1.0f / 64;  // fine frames: the slap's phases are a tenth of a second

    void Load(int playerHealth, int aiHealth) {
        SaveStore::SetInt("NumberOfRacesUserHasCompleted", 1);
        SetStats(60, playerHealth, 60, aiHealth);
        ASSERT_TRUE(world.OpenSceneNow("Match1"));
        Step(2, kDt);
        manager = world.FindFirst<SlapTurnManager>();
        ASSERT_TRUE(manager);
        player = manager->playerSlapController.Get();
        ai = manager->aiSlapController.Get();
        ASSERT_TRUE(player && ai);
    }
    static SceneObject* Joint(CharacterSlapController* fighter, const char* name) {
        std::vector<Transform*> open{&fighter->transform()};
        for (size_t i = 0; i < open.size(); ++i) {
            if (open[i]->sceneObject().name == name) return &open[i]->sceneObject();
            for (Transform* c : open[i]->children()) open.push_back(c);
        }
        return nullptr;
    }
    void ReleaseFine() {
        InputState& input = world.Service<InputState>();
        input.QueuePointer(true, {5, 5});
        Step(1, kDt);
        input.QueuePointer(false, {5, 5});
        Step(1, kDt);
    }
    SceneObject* Hint() const { return manager->tapHint.Get(); }

    SlapTurnManager* manager = nullptr;
    CharacterSlapController* player = nullptr;
    CharacterSlapController* ai = nullptr;
};

TEST_F(MatchSceneMotionTest, EveryFighterHasTheJointsTheClipsKey) {
    Load(100, 100);
    for (auto* fighter : world.FindAll<CharacterSlapController>(true)) {
        for (const char* joint :
             {"Hips", "Spine", "Head", "UpperArm.L", "LowerArm.L", "UpperArm.R", "LowerArm.R",
              "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"})
            EXPECT_TRUE(Joint(fighter, joint))
                << fighter->sceneObject().name << " has no " << joint;
        EXPECT_TRUE(fighter->FindComponent<HitFlash>()) << fighter->sceneObject().name;
    }
    EXPECT_FALSE(world.FindAll<CameraShake>(true).empty());
}

// Every body part is drawn from a model file; a misspelt name would fall back to a plain box.
TEST_F(MatchSceneMotionTest, EveryBodyPartIsAModelOfItsOwn) {
    Load(100, 100);
    for (auto* fighter : world.FindAll<CharacterSlapController>(true)) {
        int parts = 0;
        std::vector<Transform*> open{&fighter->transform()};
        for (size_t i = 0; i < open.size(); ++i) {
            for (Transform* c : open[i]->children()) open.push_back(c);
            auto* mesh = open[i]->sceneObject().FindComponent<MeshRenderer>();
            if (!mesh) continue;
            ++parts;
            EXPECT_FALSE(mesh->isPrimitive()) << open[i]->sceneObject().name;
            EXPECT_TRUE(
                std::filesystem::is_regular_file(Assets::Root() / "models" / (mesh->mesh + ".glb")))
                << open[i]->sceneObject().name << " names " << mesh->mesh;
        }
        EXPECT_GE(parts, 16) << fighter->sceneObject().name;
    }
}

TEST_F(MatchSceneMotionTest, TheSlapWindsUpSwingsAndTheVictimRecoilsFlashesAndSounds) {
    Load(100, 100);
    Run(0.6, kDt);
    SceneObject* hand = Joint(player, "LowerArm.R");
    SceneObject* victimHead = Joint(ai, "Head");
    ASSERT_TRUE(hand && victimHead);
    EXPECT_TRUE(Hint()->liveSelf()) << "the prompt shows while the bar waits for the player";

    ReleaseFine();
    EXPECT_FALSE(Hint()->liveSelf()) << "released: the prompt goes";
    Vector3 atRelease = hand->transform().position();
    Run(0.25, kDt);
    // The wind-up has moved the slapping hand well away within a quarter second.
    EXPECT_GT(glm::length(hand->transform().position() - atRelease), 0.15f);

    Quaternion headBefore = victimHead->transform().localRotation;
    auto& sounds = world.Service<SoundEffects>();
    EXPECT_EQ(sounds.CountOf("slap_swing"), 1);
    for (int i = 0; i < 24 && sounds.CountOf("slap_hit") == 0; ++i) Step(1, kDt);  // the hand lands
    EXPECT_EQ(sounds.CountOf("slap_hit"), 1);
    EXPECT_TRUE(ai->FindComponent<HitFlash>()->IsFlashing());
    Run(0.05, kDt);
    float turned =
        glm::degrees(glm::angle(glm::inverse(headBefore) * victimHead->transform().localRotation));
    EXPECT_GT(turned, 15) << "the victim's head snaps aside";
    EXPECT_FALSE(Hint()->liveSelf()) << "the opponent's turn shows no tap prompt";
    Run(7, kDt);  // the opponent's slap has landed: the player's turn again, its bar regrowing
    EXPECT_TRUE(manager->isPlayerTurn);
    EXPECT_FALSE(Hint()->liveSelf());
    Run(2.5, kDt);  // 3.5 s after the opponent's slap the bar is back and so is the prompt
    EXPECT_TRUE(Hint()->liveSelf());
}

TEST_F(MatchSceneMotionTest, TheLoserFallsAndLiesOnTheFloorWhileTheWinnerCelebrates) {
    Load(100, 1);
    Run(0.6, kDt);
    ReleaseFine();
    Run(0.5, kDt);
    ASSERT_FALSE(ai->IsAlive());
    EXPECT_EQ(world.Service<SoundEffects>().CountOf("knockout"), 1);
    ASSERT_TRUE(ai->FindComponent<LimpJoints>());
    EXPECT_TRUE(ai->FindComponent<LimpJoints>()->IsLimp());
    Run(1.0, kDt);
    SceneObject* knee = Joint(ai, "LowerLeg.L");  // straight in the scene, never keyed by the clips
    EXPECT_GT(glm::degrees(glm::angle(knee->transform().localRotation)), 30)
        << "the limbs go slack as the body falls";
    SceneObject* hips = Joint(ai, "Hips");
    ASSERT_TRUE(hips);
    Vector3 up = hips->transform().up();
    EXPECT_LT(hips->transform().position().y, 0.5f) << "the loser's hips are near the floor";
    EXPECT_LT(std::abs(up.y), 0.5f) << "the loser lies rather than stands";
    Animator* winner = player->FindComponent<Animator>();
    EXPECT_EQ(winner->GetCurrentStateName().rfind("Win", 0), 0u) << winner->GetCurrentStateName();
    Run(2.0, kDt);
    EXPECT_LT(hips->transform().position().y, 0.5f) << "and stays down";
    EXPECT_EQ(world.Service<SoundEffects>().CountOf("win_jingle"), 1);
}

// The player's fighter wears the fitted parts of the merge scene's character and its body
// grows with the progression; the slap's size follows that progression too.
TEST_F(MatchSceneMotionTest, ThePlayersFighterWearsTheLoadoutAndTheBodyShape) {
    SaveStore::SetInt("PlayerCapPartToIndex", 4);
    SaveStore::SetInt("PlayerDumbBellsPartToIndex", 19);
    SaveStore::SetInt("PlayerTreadMillsPartToIndex", 18);
    Load(100, 100);
    Run(1, kDt);
    auto* loadout = player->FindComponent<IdleCarConfigureController>();
    ASSERT_TRUE(loadout);
    ASSERT_EQ(loadout->allCaps.size(), 18u);
    for (size_t i = 0; i < loadout->allCaps.size(); ++i)
        EXPECT_EQ(loadout->allCaps[i]->liveInTree(), i == 4) << "cap " << i;
    EXPECT_TRUE(loadout->allDumbBells.back()->liveInTree());
    EXPECT_TRUE(loadout->allTreadMills.back()->liveInTree());
    EXPECT_TRUE(loadout->allCaps[4]->transform().IsChildOf(Joint(player, "Head")->transform()));
    EXPECT_FLOAT_EQ(player->powerLevel, 1) << "both slots at their last level: the full shape";
    SceneObject* shirt = Joint(player, "PlayerFighterShirt");
    SceneObject* rivalShirt = Joint(ai, (ai->sceneObject().name + "Shirt").c_str());
    ASSERT_TRUE(shirt && rivalShirt);
    EXPECT_GT(shirt->transform().relativeScale.x, rivalShirt->transform().relativeScale.x * 1.2f);
}

// The fight's mix, made by the same mixer the devices use, frame by frame alongside the game:
// it is not silent within 0.1 s of every hit and of the result window.
TEST_F(MatchSceneMotionTest, TheMixSoundsAtEveryHitAndAtTheResult) {
    constexpr int kRate = 44100;
    auto owned = std::make_unique<VoiceMixer>(kRate, 1);
    VoiceMixer* mixer = owned.get();
    mixer->SetVolumes(0, 1);  // the effects alone, no music
    world.Service<AudioSystem>().SetDevice(std::move(owned));
    Load(100, 70);  // two slaps of the player knock the opponent out, the opponent slaps between

    std::vector<std::int16_t> mix;
    double due = 0;
    std::vector<size_t> marks;  // sample index of every hit and of the result window
    auto& sounds = world.Service<SoundEffects>();
    int hits = 0;
    bool result = false;
    SceneObject* win = world.FindByPath("Canvas/LevelCompleteUI");
    ASSERT_TRUE(win);
    for (int frame = 0; frame < 64 * 16 && !(result && mix.size() > marks.back() + kRate);
         ++frame) {
        InputState& input = world.Service<InputState>();
        const bool release = player->isMyTurn && player->allowSlap;
        if (release) input.QueuePointer(true, {5, 5});
        Step(1, kDt);
        if (release) input.QueuePointer(false, {5, 5});
        due += kRate * kDt;
        size_t n = static_cast<size_t>(due) - mix.size();
        size_t at = mix.size();
        mix.resize(mix.size() + n, 0);
        mixer->Mix(mix.data() + at, static_cast<int>(n));
        if (sounds.CountOf("slap_hit") > hits) {
            hits = sounds.CountOf("slap_hit");
            marks.push_back(at);
        }
        if (!result && win->liveInTree()) {
            result = true;
            marks.push_back(at);
        }
    }
    ASSERT_GE(hits, 3) << "player, opponent, player at least";
    ASSERT_TRUE(result);
    for (size_t mark : marks) {
        int peak = 0;
        for (size_t i = mark; i < std::min(mix.size(), mark + kRate / 10); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(mix[i])));
        EXPECT_GT(peak, 2000) << "silence after the event at " << mark * 1.0 / kRate << " s";
    }
    int loudest = 0;
    for (auto v : mix) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_LT(loudest, 32767);
}

}  // namespace
}  // namespace bt::test
