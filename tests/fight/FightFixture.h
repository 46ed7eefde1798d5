/*
 * Tests derive from FightWorldTest, which owns the world, and build a FightRig on it before the
 * first Step. The rig registers its animator controller, creates both fighters with their
 * displays, and wires them to one turn manager through public fields. A test then drives the fight
 * with Step, Run and Release and reads the outcome from the components. The rig holds a reference
 * and plain pointers into the world, so it is of use only while that world lives.
 */
#pragma once
// Shared pieces of the fight tests: a world stepped by exact frames, a fixed device clock, and
// a fight scene built in code (two fighters with bars, health displays, cameras and windows)
// on a small animator whose slap clip lands the hand 0.4 s in.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fight/AccuracyBarController.h"
#include "fight/CharacterHealthController.h"
#include "fight/CharacterSlapAccuracyController.h"
#include "fight/CharacterSlapController.h"
#include "fight/CharacterSlapPowerController.h"
#include "fight/CharacterUIStatController.h"
#include "fight/DieEffect.h"
#include "fight/FightStatsSettingController.h"
#include "fight/RaceProgressUI.h"
#include "fight/SlapTurnManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/input/InputState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bt::test {

class FightWorldTest : public ::testing::Test {
  protected:
    // Eight frames make one second. The slap clip's hit event at 0.4 s falls between the third
    // frame (0.375 s) and the fourth (0.5 s), counted from the clip's start.
    static constexpr float kFrame = 0.125f;  // exact in binary, so times add up exactly

    // Fixes the random seed, the culture and the device clock, so rolls, number formats and times
    // repeat from run to run. An overriding SetUp has to call this one first.
    void SetUp() override {
        Random::Reseed(7);
        Culture::SetCurrent(*Culture::Get("en-US"));
        Clock::SetFixed(*DateTime::FromParts(2026, 1, 1, 12, 0, 0));
    }
    // The clock and the culture are set through static calls and outlast the fixture, so both are
    // put back for the test that follows.
    void TearDown() override {
        Clock::UseRealTime();
        Culture::SetCurrent(*Culture::Get("en-US"));
    }
    // Steps the world and moves the device clock with it, as the host does.
    void Step(int frames = 1, float dt = kFrame) {
        // The clock moves before the world does, so whatever reads it during a frame sees the time
        // at that frame's end.
        for (int i = 0; i < frames; ++i) {
            Clock::Advance(dt);
            world.Step(dt);
        }
    }
    // Rounds to the nearest whole number of frames, so the time run can differ a little from the
    // time asked for: 0.3 s at 0.125 s a frame is 2.4 frames and runs 2, or 0.25 s.
    void Run(double seconds, float dt = kFrame) { Step(static_cast<int>(seconds / dt + 0.5), dt); }
    // A release of the pointer anywhere, as `tap-free` gives.
    void Release() {
        // Press and release each get a frame of their own, so the world sees the pointer down
        // before it goes up. The call therefore moves the fight on by two frames, 0.25 s.
        InputState& input = world.Service<InputState>();
        input.QueuePointer(true, {5, 5});
        Step();
        input.QueuePointer(false, {5, 5});
        Step();
    }
    // Goes through static setters, so it needs no fighter or scene and can be called before either
    // exists. Both sides get the same accuracy.
    static void SetStats(int playerPower, int playerHealth, int aiPower, int aiHealth,
                         int accuracy = 50) {
        FightStatsSettingController::SetPlayerHitPower(playerPower);
        FightStatsSettingController::SetPlayerHealthValue(playerHealth);
        FightStatsSettingController::SetPlayerAccuracyValue(accuracy);
        FightStatsSettingController::SetAiHitPower(aiPower);
        FightStatsSettingController::SetAiHealthValue(aiHealth);
        FightStatsSettingController::SetAiAccuracyValue(accuracy);
    }

    // Declared before the world, so it is there before the world is built and is destroyed after
    // it.
    LogCapture log;
    World world;
};

// Plain pointers to one fighter's parts. The rig never frees them, and copying the struct copies
// no scene object.
struct FighterRig {
    SceneObject* root = nullptr;
    CharacterSlapController* slap = nullptr;
    CharacterHealthController* health = nullptr;
    CharacterSlapPowerController* power = nullptr;
    CharacterSlapAccuracyController* accuracy = nullptr;
    DieEffect* die = nullptr;
    Animator* animator = nullptr;
    Rigidbody* body = nullptr;
    CharacterUIStatController* ui = nullptr;
    AccuracyBarController* bar = nullptr;
};

// The fight scene in code. Fighters must be built before the first Step.
class FightRig {
  public:
    static constexpr const char* kAnimator = "FighterForTests";

    // A separate void function because ASSERT_TRUE returns from the function it stands in, which a
    // constructor does not allow. If the parse fails, the test is marked as failed and nothing is
    // registered, but the constructor still carries on.
    static void ProvideAnimator() {
        std::string error;
        // Slap and GetSlap go back to Idle when their clips end (exit time 1). Win loops and has
        // no way back to Idle, so only another trigger leaves it. The hit event sits halfway
        // through the 0.8 s slap.
        auto controller = AnimatorController::Parse(R"({
            "parameters": [{"name": "Slap", "type": "trigger"},
                           {"name": "GetSlap", "type": "trigger"},
                           {"name": "PlayWinAnimation", "type": "trigger"},
                           {"name": "MyTurn", "type": "float"},
                           {"name": "SlapIntensity", "type": "float"},
                           {"name": "GoodSlapLevel", "type": "float"},
                           {"name": "ReactionAfterHitLevel", "type": "float"},
                           {"name": "SlapReceiveIntensity", "type": "float"},
                           {"name": "WinAnimationLevel", "type": "float"}],
            "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}},
                       {"name": "Slap", "clip": {"length": 0.8,
                           "events": [{"time": 0.4, "function": "OnSlapHit"}]}},
                       {"name": "GetSlap", "clip": {"length": 0.5}},
                       {"name": "Win", "clip": {"length": 1, "loop": true}}],
            "transitions": [
                {"from": "Any", "to": "Slap", "conditions": [{"parameter": "Slap", "mode": "If"}]},
                {"from": "Any", "to": "GetSlap",
                 "conditions": [{"parameter": "GetSlap", "mode": "If"}]},
                {"from": "Any", "to": "Win",
                 "conditions": [{"parameter": "PlayWinAnimation", "mode": "If"}]},
                {"from": "Slap", "to": "Idle", "hasExitTime": true, "exitTime": 1},
                {"from": "GetSlap", "to": "Idle", "hasExitTime": true, "exitTime": 1}]})",
                                                    "tests", error);
        ASSERT_TRUE(controller) << error;
        AnimatorController::Provide(kAnimator, controller);
    }

    // The animator controller is registered first, as the fighters refer to it by name. The
    // fighters come before the turn manager, whose fields point at their components.
    explicit FightRig(World& w) : world(w) {
        ProvideAnimator();
        player = Fighter("Player", true);
        ai = Fighter("Ai", false);
        turns = w.CreateObject("Turns")->AttachComponent<SlapTurnManager>();
        turns->playerSlapController = player.slap;
        turns->aiSlapController = ai.slap;
        turns->playerAccuracyBarController = player.bar;
        turns->aiAccuracyBarController = ai.bar;
        // The cameras and the windows below are bare objects without components, enough for a test
        // to see which of them is live.
        turns->playerCamera = w.CreateObject("PlayerCamera");
        turns->aiCamera = w.CreateObject("AiCamera");
        turns->winPlayerCamera = w.CreateObject("WinPlayerCamera");
        turns->winAiCamera = w.CreateObject("WinAiCamera");
        SceneObject* fightUi = w.CreateObject("FightUI");
        progress = fightUi->AttachComponent<RaceProgressUI>();
        progress->levelCompleteUI = w.CreateObject("WinWindow");
        progress->levelFailUI = w.CreateObject("LoseWindow");
        // The manager and the tests share this one component. Its level and reward texts stay
        // unset here; a test that needs them adds them.
        turns->raceProgressUI = progress;
    }

    // Builds one fighter with its own display and accuracy bar. The name prefixes every object
    // made here, which keeps the two fighters' objects apart, and isPlayer picks the side.
    FighterRig Fighter(const std::string& name, bool isPlayer) {
        FighterRig f;
        f.root = world.CreateObject(name);
        f.animator = f.root->AttachComponent<Animator>();
        f.animator->controller = kAnimator;
        f.slap = f.root->AttachComponent<CharacterSlapController>();
        f.health = f.root->AttachComponent<CharacterHealthController>();
        f.power = f.root->AttachComponent<CharacterSlapPowerController>();
        f.accuracy = f.root->AttachComponent<CharacterSlapAccuracyController>();
        f.die = f.root->AttachComponent<DieEffect>();
        // All three take the same flag, so one fighter's components cannot end up on different
        // sides.
        f.health->isPlayerStats = f.power->isPlayerStats = f.accuracy->isPlayerStats = isPlayer;
        f.accuracy->minimumAccuracyTime = 1;
        f.accuracy->maximumAccuracyTime = 2;
        // Only the player's fighter takes pointer input, so Release acts for the player and not
        // for the opponent.
        f.slap->allowMouseInput = isPlayer;
        f.slap->myAnimator = f.animator;
        f.slap->healthController = f.health;
        f.slap->characterSlapPowerController = f.power;
        f.slap->dieEffect = f.die;
        // The collider and the rigid body sit on a child object, which moves along with the
        // fighter's root.
        SceneObject* bodyObject = world.CreateObject(name + "Body", &f.root->transform());
        bodyObject->AttachComponent<BoxCollider>();
        f.body = bodyObject->AttachComponent<Rigidbody>();
        SceneObject* uiObject = world.CreateObject(name + "Stats");
        f.ui = uiObject->AttachComponent<CharacterUIStatController>();
        f.ui->currentHealthText = world.CreateObject(name + "Health")->AttachComponent<Text>();
        f.ui->damageHealthText = world.CreateObject(name + "Damage")->AttachComponent<Text>();
        // Starts hidden, so a test that finds it live knows that a hit has shown it.
        f.ui->damageHealthText->sceneObject().SetLive(false);
        f.ui->firstSlider = world.CreateObject(name + "First")->AttachComponent<Slider>();
        f.ui->secondSlider = world.CreateObject(name + "Second")->AttachComponent<Slider>();
        // Both bars start full, so a test can tell a bar still waiting out its delay from one that
        // has moved.
        f.ui->firstSlider->value = f.ui->secondSlider->value = 1;
        f.health->characterUIStatController = f.ui;
        SceneObject* barObject = world.CreateObject(name + "Bar");
        f.bar = barObject->AttachComponent<AccuracyBarController>();
        f.bar->characterSlapPowerController = f.power;
        f.bar->characterSlapAccuracyController = f.accuracy;
        f.bar->hitPowerText = world.CreateObject(name + "BarText")->AttachComponent<Text>();
        f.bar->leftPoint = world.CreateObject(name + "Left");
        f.bar->rightPoint = world.CreateObject(name + "Right");
        // The end points lie evenly about x = 0, so the middle of the bar is at 0 and its width is
        // 2.
        f.bar->leftPoint->transform().SetPosition({-1, 0, 0});
        f.bar->rightPoint->transform().SetPosition({1, 0, 0});
        f.bar->arrow = world.CreateObject(name + "Arrow");
        return f;
    }

    World& world;
    FighterRig player, ai;
    SlapTurnManager* turns = nullptr;
    RaceProgressUI* progress = nullptr;
};

}  // namespace bt::test
