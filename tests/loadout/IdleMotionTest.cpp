// The idle scene's motion driven by the tap meter's intensities.

#include <gtest/gtest.h>

#include "economy/ClickPerSecond.h"
#include "loadout/EnvironmentLooping.h"
#include "loadout/IdleCameraRotationOnTaps.h"
#include "loadout/IdleCarConfigureController.h"
#include "loadout/JumpCheckerAnimator.h"
#include "loadout/TyreRotationController.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/store/SaveStore.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "tutorial/TutorialManager.h"

namespace bt {
namespace {

// Drives the scenery, camera, wheels and belt of the idle scene one frame at a time and compares
// where things end up with hand-worked numbers. A test writes an intensity into the static
// ClickPerSecond fields, steps the world, and reads the transforms, emission rates or texture
// offset that the components changed. The loadout created in SetUp starts with nothing fitted,
// which selects the tutorial ranges; fitting a dumbbell selects the normal ones. Since the
// intensities are static, SetUp zeroes them so that no test inherits another's value.
class IdleMotionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClickPerSecond::TapsPerSecondRange = 0;
        ClickPerSecond::TapsPerSecondRangeForCar = 0;
        ClickPerSecond::TapsPerSecondRangeForEnvironment = 0;
        loadout = world.CreateObject("Loadout")->AttachComponent<IdleCarConfigureController>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(Time::stepSeconds());
    }
    World world;
    IdleCarConfigureController* loadout = nullptr;
};

// Adds four pieces in a row, 10 apart on z, and a limit just behind the first. The tutorial speeds
// (5 to 15) and normal speeds (20 to 40) do not overlap, so the distance moved reveals which range
// was used.
class ScrollingTest : public IdleMotionTest {
  protected:
    void SetUp() override {
        // Must run first: it creates the loadout that the scenery is given below.
        IdleMotionTest::SetUp();
        scenery = world.CreateObject("Scenery")->AttachComponent<EnvironmentLooping>();
        for (int i = 0; i < 4; ++i) {
            SceneObject* piece = world.CreateObject("Piece" + std::to_string(i + 1));
            piece->transform().localPosition = {0, 0, 10.0f * static_cast<float>(i)};
            scenery->allEnvironmentParts.emplace_back(piece);
            pieces.push_back(piece);
        }
        // The zeros only give the list its size. The wrap test expects pieces at 0 and 30, so the
        // scenery fills in the real places itself during its first step.
        scenery->allEnvironmentLocalPositions.assign(4, Vector3(0));
        scenery->leftLimit = -1;
        scenery->minMovementSpeedForTutorial = 5;
        scenery->maxMovementSpeedForTutorial = 15;
        scenery->minMovementSpeed = 20;
        scenery->maxMovementSpeed = 40;
        scenery->idleCarConfigureController = loadout;
        scenery->windWaves = world.CreateObject("Wind")->AttachComponent<ParticleSystem>();
        scenery->dollarParticles = world.CreateObject("Money")->AttachComponent<ParticleSystem>();
        // 7 lies apart from both ends of the range used later, 2 and 12, so an untouched rate can
        // be told from a computed one.
        scenery->dollarParticles->SetEmissionRate(7);
    }
    // The index follows creation order, not the current order in allEnvironmentParts, which
    // changes when a piece wraps.
    float Z(int i) const { return pieces[static_cast<size_t>(i)]->transform().localPosition.z; }
    EnvironmentLooping* scenery = nullptr;
    std::vector<SceneObject*> pieces;
};

TEST_F(ScrollingTest, AtRestTheWindIsStillAndTheTutorialSpeedApplies) {
    Step();
    EXPECT_EQ(scenery->windWaves->emissionRate.constantMax, 0);
    // Intensity 0 selects the minimum tutorial speed, 5 units per second toward lower z.
    EXPECT_NEAR(Z(1), 10 - 5 * Time::stepSeconds(), 1e-4);
}

TEST_F(ScrollingTest, AFittedDumbbellSwitchesToTheNormalSpeeds) {
    // Index 0 is already a fitted part, not an empty slot.
    loadout->SetDumbBellsPartToIndex(0);
    ClickPerSecond::TapsPerSecondRangeForEnvironment = 0.5f;
    Step();
    // Half intensity in the normal range: 20 + 0.5 * (40 - 20) = 30 units per second.
    EXPECT_NEAR(Z(1), 10 - 30 * Time::stepSeconds(), 1e-4);
}

TEST_F(ScrollingTest, TheFirstPiecePastTheLimitGoesToTheBack) {
    // This step lets the scenery record the places 0, 10, 20 and 30. Moving the piece before it
    // would record -0.999 as the first place.
    Step();
    pieces[0]->transform().localPosition.z = -0.999f;  // the next step crosses the limit
    Step();
    ASSERT_EQ(scenery->allEnvironmentParts.size(), 4u);
    // The list rotates by one, and every piece after the first moves up a slot.
    EXPECT_EQ(scenery->allEnvironmentParts[0].Get(), pieces[1]);
    EXPECT_EQ(scenery->allEnvironmentParts[3].Get(), pieces[0]);
    // Exact comparison works because a wrap sets the pieces onto the recorded places instead of
    // shifting them, so rounding from the scrolling does not pile up.
    EXPECT_EQ(Z(1), 0);   // piece 2 stands where piece 1 started
    EXPECT_EQ(Z(0), 30);  // piece 1 where piece 4 started
}

TEST_F(ScrollingTest, MoneyKeepsItsSceneRateUntilTheTutorialIsDone) {
    world.CreateObject("Tutorial")->AttachComponent<TutorialManager>();
    // Full intensity would give 12 at once, so the 7 below shows that the unfinished tutorial
    // holds the rate back.
    ClickPerSecond::TapsPerSecondRangeForEnvironment = 1;
    scenery->maxParticleDollarParticles = {2, 12};
    Step();
    EXPECT_EQ(scenery->dollarParticles->emissionRate.constant, 7);
    TutorialManager::SetIsTutorialCompleted(true);
    Step();
    EXPECT_EQ(scenery->dollarParticles->emissionRate.constant, 12);
}

TEST_F(IdleMotionTest, CameraGoalLiesHalfwayAtFortyFivePercent) {
    auto* motion = world.CreateObject("Camera")->AttachComponent<IdleCameraRotationOnTaps>();
    auto place = [&](const char* name, Vector3 at) {
        SceneObject* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        return o;
    };
    // The tutorial goals differ only in x and the normal ones only in y, so the axis of movement
    // tells which pair is in use.
    motion->minMovementForTutorial = place("CalmT", {0, 0, 0});
    motion->maxMovementForTutorial = place("DramaT", {10, 0, 0});
    motion->minMovement = place("Calm", {0, 20, 0});
    motion->maxMovement = place("Drama", {0, 40, 0});
    motion->dummyTransform = place("Guide", {0, 0, 0});
    motion->minMovementCap = place("CapFrom", {0, 0, 0});
    motion->maxMovementCap = place("CapTo", {0, 4, 0});
    motion->capText = place("Cap", {0, 0, 0});
    motion->idleCarConfigureController = loadout;
    ClickPerSecond::TapsPerSecondRangeForEnvironment = 0.45f;  // a = 0.5
    Step();
    // The goal is 0 + 0.5 * 10 = 5, and the guide covers half of the remaining distance in this
    // frame. The cap text has no such easing: it stands at 0.5 * 4 = 2 right away.
    EXPECT_NEAR(motion->dummyTransform->transform().position().x, 2.5f, 1e-4);  // half way to 5
    EXPECT_NEAR(motion->capText->transform().position().y, 2, 1e-4);
    loadout->SetDumbBellsPartToIndex(0);  // the normal framing from now on
    // The normal goal is 20 + 0.5 * 20 = 30, so a guide placed there must stay. Under the tutorial
    // goal, whose y is 0, it would be pulled down.
    motion->dummyTransform->transform().SetPosition({0, 30, 0});
    Step();
    EXPECT_NEAR(motion->dummyTransform->transform().position().y, 30, 1e-4);  // already at the goal
}

TEST_F(IdleMotionTest, WheelsTurnPerFrameAndTheBeltWraps) {
    SceneObject* car = world.CreateObject("Car");
    auto* tyres = car->AttachComponent<TyreRotationController>();
    tyres->minRotationSpeed = 10;
    tyres->maxRotationSpeed = 30;
    std::vector<SceneObject*> wheels;
    // Five children, one more than the controller turns. They are never handed to it, so it has to
    // find them under the car, in the order they were created.
    for (int i = 0; i < 5; ++i)
        wheels.push_back(world.CreateObject("W" + std::to_string(i), &car->transform()));
    ClickPerSecond::TapsPerSecondRangeForCar = 0.5f;
    Step();
    // 10 + 0.5 * (30 - 10) = 20 degrees for one frame, not multiplied by the frame time.
    EXPECT_NEAR(wheels[3]->transform().localEulerAngles().x, 20, 1e-3);
    EXPECT_NEAR(wheels[4]->transform().localEulerAngles().x, 0, 1e-3);  // only the first four

    SceneObject* beltObject = world.CreateObject("Belt");
    auto* renderer = beltObject->AttachComponent<MeshRenderer>();
    auto* belt = beltObject->AttachComponent<JumpCheckerAnimator>();
    belt->movementSpeed = 0.25f;
    // The offset grows by movementSpeed itself on each step, 3 * 0.25 = 0.75; scaled by the step
    // time it would be about 0.047.
    for (int i = 0; i < 3; ++i) world.Step(0.0625f);
    EXPECT_NEAR(renderer->material.mainTextureOffset().y, 0.75f, 1e-6);
    world.Step(0.0625f);
    // 0.25 has an exact binary form, so the fourth step lands on exactly 1 and must wrap to
    // exactly 0.
    EXPECT_EQ(renderer->material.mainTextureOffset().y, 0);  // never rests at 1
}

}  // namespace
}  // namespace bt
