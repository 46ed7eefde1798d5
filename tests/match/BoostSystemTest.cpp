// Ramp and nitro boosts, the nitro button and camera, pickups and the loadout's car handling.

#include <gtest/gtest.h>

#include "loadout/IdleCarConfigureController.h"
#include "match/AdjustCarConfiguration.h"
#include "match/BoostSystem.h"
#include "match/CameraControllerForNitros.h"
#include "match/NitroUIButton.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/PositioningCar.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bt::test {
namespace {

// Drives ramp and nitro boosts frame by frame and checks how the loadout sets a car's steering,
// revolutions and mass. A test raises a trigger flag on BoostSystem, steps the world at 0.02 s a
// frame and reads the speed along z; the flag is taken back when a boost starts and otherwise
// stays pending. A running nitro passes its view widening to the camera through the static
// CameraControllerForNitros::Range, while the button reads the charges and the running state from
// the same BoostSystem. The loadout tests save part levels first and then switch the car on, which
// is when its handling is set.
class BoostTest : public ::testing::Test {
  protected:
    BoostTest() {
        world.MakeCurrent();
        // Range is static and outlives a test. The race-finished test leaves it above zero, so
        // without this reset a later test could start with a widened view.
        CameraControllerForNitros::Range = 0;
        car = world.CreateObject("Car");
        // Height 5 is above the ramp limit of 1, and with gravity off the car stays airborne until
        // a test moves it down.
        car->transform().SetPosition({0, 5, 0});
        rb = car->AttachComponent<Rigidbody>();
        rb->useGravity = false;
        tracker = car->AttachComponent<PositioningCar>();
        boost = car->AttachComponent<BoostSystem>();
        boost->minHeightForInAirForRampBoost = 1;
        boost->rampBoost = 1;
        boost->rampBoostApplyTime = 0.1f;  // 5 frames at the 0.02 step
        boost->rampBoostTimer = 0.1f;
        boost->rampBoostHoldTime = 0;
        boost->nitroBoost = 1;
        // At 0.02 s a frame the four nitro times below are 5, 10, 5 and 5 frames, about half a
        // second in total; the frame counts in the tests are chosen around these.
        boost->nitroBoostApplyTime = 0.1f;
        boost->nitroBoostTimer = 0.2f;
        boost->nitroBoostHoldTime = 0.1f;
        boost->nitroBoostRemovalTime = 0.1f;
        flame = world.CreateObject("Flame");
        flame->SetLive(false);
        boost->particleSystemForNitro = flame;
        // One frame runs before any trigger is raised, so the tests begin with components that
        // have already been through an update.
        Step(1);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(0.02f);
    }
    // The car is not rotated, so its forward push shows up along z.
    float SpeedZ() const { return rb->velocity().z; }

    World world;
    LogCapture log;
    SceneObject* car;
    SceneObject* flame;
    Rigidbody* rb;
    PositioningCar* tracker;
    BoostSystem* boost;
};

// The in-progress flag outlasts the boost routine: it stays set until the car is low enough to
// count as landed. That is what keeps a second touch in the air waiting.
TEST_F(BoostTest, RampTouchedInTheAirStartsNoSecondBoostUntilTheCarHasLanded) {
    boost->triggerRampBoost = true;
    Step(1);
    EXPECT_TRUE(boost->rampBoostInProgress);
    EXPECT_FALSE(boost->triggerRampBoost);
    // Build-up and full push take 5 frames each, so 30 frames are enough for the whole boost.
    Step(30);  // the routine has ended; still airborne
    float afterOne = SpeedZ();
    EXPECT_GT(afterOne, 5);
    boost->triggerRampBoost = true;
    Step(30);
    EXPECT_FLOAT_EQ(SpeedZ(), afterOne) << "a second boost started in the air";
    EXPECT_TRUE(boost->triggerRampBoost) << "the touch must stay pending";
    // Height 0 is below the limit of 1. The z position is kept, so the car lands where the boost
    // has carried it.
    rb->SetPosition({0, 0, rb->position().z});
    Step(1);  // landed: the flag clears
    EXPECT_FALSE(boost->rampBoostInProgress);
    Step(1);  // the pending touch starts a new boost
    EXPECT_TRUE(boost->rampBoostInProgress);
    Step(30);
    EXPECT_GT(SpeedZ(), afterOne + 5);
}

// Landing clears the in-progress flag but does not stop a routine that is still pushing, so a new
// touch adds a second one on top.
TEST_F(BoostTest, TwoRampBoostsAfterALandingRunTogether) {
    boost->rampBoostTimer = 1;  // a long full phase
    boost->triggerRampBoost = true;
    Step(3);
    rb->SetPosition({0, 0, 0});
    Step(1);
    boost->triggerRampBoost = true;
    Step(1);
    ASSERT_TRUE(boost->rampBoostInProgress);
    // The first routine lasts about 55 frames and the second starts at frame 5. The measured
    // frames, 16 to 25, therefore lie after the second build-up and well before the first one
    // ends.
    Step(10);  // the second one reaches its full phase
    float v0 = SpeedZ();
    Step(10);
    // Both routines push in their full phases: 2 per frame.
    EXPECT_NEAR((SpeedZ() - v0) / 10, 2, 0.21);
}

TEST_F(BoostTest, NitroNeedsAChargeAndWidensThenNarrowsTheView) {
    SceneObject* rig = world.CreateObject("Rig");
    Camera* camera = rig->AttachComponent<Camera>();
    auto* fov = rig->AttachComponent<CameraControllerForNitros>();
    fov->mainCamera = camera;
    fov->fovRange = {60, 80};
    boost->availableNitro = 0;
    boost->triggerNitroBoost = true;
    // The request is not dropped for lack of a charge. It stays pending, which is why adding a
    // charge below starts the nitro without a new trigger.
    Step(5);
    EXPECT_FALSE(boost->nitroBoostInProgress) << "no charge, no nitro";
    EXPECT_TRUE(boost->triggerNitroBoost);
    boost->availableNitro = 1;
    Step(1);
    EXPECT_EQ(boost->availableNitro, 0);
    EXPECT_TRUE(boost->nitroBoostInProgress);
    // With the starting frame this makes 5 frames, the length of the build-up.
    Step(4);  // growing phase: no widening yet
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    float widest = 60;
    bool flameSeen = false;
    // The peak falls somewhere inside these frames, so the loop keeps the widest view and notes
    // whether the flame was lit at any moment.
    for (int i = 0; i < 20; ++i) {
        Step(1);
        widest = std::max(widest, camera->fieldOfView);
        flameSeen = flameSeen || flame->liveSelf();
    }
    EXPECT_GT(widest, 78);
    EXPECT_TRUE(flameSeen);
    Step(40);
    EXPECT_FALSE(boost->nitroBoostInProgress);
    EXPECT_FALSE(flame->liveSelf());
    EXPECT_FLOAT_EQ(CameraControllerForNitros::Range, 0);
    // The camera gets one more frame to take over the Range value that has returned to zero.
    Step(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
}

TEST_F(BoostTest, APauseHoldsTheNitroAndTheRampWhereTheyAre) {
    // The same boosts once straight through and once with a 3 s pause in the middle: the
    // pause changes the speed by nothing, and the whole boost arrives after the resume.
    auto run = [&](bool pause) {
        // Both runs start from rest, so their final speeds can be compared directly.
        rb->SetVelocity({0, 0, 0});
        boost->availableNitro = 1;
        boost->triggerNitroBoost = true;
        boost->triggerRampBoost = true;
        // Four frames leave both boosts inside their 5-frame build-up, so the pause falls in the
        // middle of a changing push.
        Step(4);
        if (pause) {
            Time::SetTimeScale(0);
            float held = SpeedZ();
            // 150 frames of 0.02 s make the 3 s pause.
            for (int i = 0; i < 150; ++i) {
                Step(1);
                // GoogleTest's ASSERT macros need a function returning void, and this lambda
                // returns a speed, so the checks in it use EXPECT.
                EXPECT_FLOAT_EQ(SpeedZ(), held) << "pushed while paused, frame " << i;
            }
            EXPECT_TRUE(boost->nitroBoostInProgress);
            Time::SetTimeScale(1);
        }
        Step(80);
        EXPECT_FALSE(boost->nitroBoostInProgress);
        // Without this landing the ramp flag would stay set and the second run would get no ramp
        // boost. The car then goes back to height 5, so both runs start in the air.
        rb->SetPosition({0, 0, 0});  // landed: the next ramp touch may start a boost
        Step(1);
        rb->SetPosition({0, 5, 0});
        return SpeedZ();
    };
    float straight = run(false);
    float paused = run(true);
    EXPECT_GT(straight, 5);
    EXPECT_NEAR(paused, straight, 1e-3);
}

// Finishing the race freezes the nitro and does not unwind it: the flame goes out, but the
// in-progress flag and the widened range keep their values.
TEST_F(BoostTest, RaceFinishedDuringNitroStopsItWhereItIs) {
    boost->availableNitro = 1;
    boost->triggerNitroBoost = true;
    // The 5 build-up frames are over and the 10 full frames are under way, so the range has
    // already grown above zero.
    Step(12);  // into the full phase
    ASSERT_TRUE(flame->liveSelf());
    float range = CameraControllerForNitros::Range;
    ASSERT_GT(range, 0);
    tracker->Finish(10);
    Step(40);
    EXPECT_TRUE(boost->nitroBoostInProgress);
    EXPECT_FALSE(flame->liveSelf());
    EXPECT_FLOAT_EQ(CameraControllerForNitros::Range, range);
}

TEST_F(BoostTest, NitroPickupCountsOnlyWhenPickNitroIsSet) {
    SceneObject* pickup = world.CreateObject("Pickup");
    pickup->tag = "Nitro";
    auto* trigger = pickup->AttachComponent<BoxCollider>();
    trigger->isTrigger = true;
    boost->pickNitro = false;
    boost->availableNitro = 0;
    // The trigger callback is called directly, so the test depends on no actual collision.
    boost->OnTriggerEnter(*trigger);
    Step(1);
    EXPECT_EQ(boost->availableNitro, 0);
    EXPECT_TRUE(static_cast<bool>(Ref<SceneObject>(pickup)));
    // This reference is taken while the pickup still exists and turns false once it is destroyed,
    // which a raw pointer could not show.
    Ref<SceneObject> ref(pickup);
    boost->pickNitro = true;
    boost->OnTriggerEnter(*trigger);
    Step(1);
    EXPECT_EQ(boost->availableNitro, 1);
    EXPECT_FALSE(ref) << "a counted pickup is destroyed";
}

// A click shows the gauge at once, and within two frames the nitro starts and takes a charge, from
// 2 to 1. The charge left over is what enables the button again at the end.
TEST_F(BoostTest, NitroButtonIsDisabledWhileANitroRunsAndShowsTheCharges) {
    SceneObject* ui = world.CreateObject("NitroButton");
    auto* button = ui->AttachComponent<Button>();
    auto* label = world.CreateObject("Count")->AttachComponent<Text>();
    SceneObject* bg = world.CreateObject("BG");
    auto* fill = world.CreateObject("Fill")->AttachComponent<Image>();
    auto* nitro = ui->AttachComponent<NitroUIButton>();
    nitro->boostSystem = boost;
    nitro->myButton = button;
    nitro->availableNitro = label;
    nitro->BGImage = bg;
    nitro->fillImage = fill;
    nitro->initialTimer = 0.1f;
    nitro->nitroTimer = 0.3f;
    boost->availableNitro = 0;
    Step(1);
    EXPECT_FALSE(button->enabled()) << "no charge and no video";
    EXPECT_EQ(label->text, "0");
    boost->availableNitro = 2;
    Step(1);
    EXPECT_TRUE(button->enabled());
    nitro->OnClickApplyNos();
    EXPECT_TRUE(bg->liveSelf());
    Step(2);
    EXPECT_TRUE(boost->nitroBoostInProgress);
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(label->text, "1");
    // Even added together, the two gauge times of 0.1 and 0.3 s are 20 frames, so 30 frames are
    // enough for it to end.
    Step(30);
    EXPECT_FALSE(bg->liveSelf()) << "the gauge runs its own time and ends";
    Step(60);
    EXPECT_FALSE(boost->nitroBoostInProgress);
    EXPECT_TRUE(button->enabled());
}

// The button, label and gauge references are left unset as well, so the click also has to cope
// with them missing.
TEST_F(BoostTest, NoChargeAndNoAdvertClientDoesNothing) {
    auto* nitro = world.CreateObject("NitroButton")->AttachComponent<NitroUIButton>();
    nitro->boostSystem = boost;
    boost->availableNitro = 0;
    nitro->OnClickApplyNos();
    Step(2);
    EXPECT_FALSE(boost->triggerNitroBoost);
    EXPECT_EQ(boost->availableNitro, 0);
}

// --- loadout ------------------------------------------------------------------------------

struct LoadoutCase {
    const char* name;
    int cap, dumbBell, treadMill;  // fitted levels, -1 for none
    float steer, rpm, mass;
};

// This prints the case name in failure messages; GoogleTest looks the overload up in the namespace
// of LoadoutCase.
void PrintTo(const LoadoutCase& c, std::ostream* os) {
    *os << c.name;
}

class AdjustCarConfigurationTest : public ::testing::TestWithParam<LoadoutCase> {};

TEST_P(AdjustCarConfigurationTest, HandlingFollowsTheFittedParts) {
    const LoadoutCase& c = GetParam();
    World world;
    SceneObject* loadoutObject = world.CreateObject("Loadout");
    // The loadout is never switched on here; the car's component just needs its part lists.
    loadoutObject->SetLive(false);
    auto* loadout = loadoutObject->AttachComponent<IdleCarConfigureController>();
    // A fitted level counts as a share of its list's length: 5 of 10 and 2 of 4 are both one half,
    // which gives 30 degrees, 6000 and 1500 in the HalfWay case.
    loadout->allCaps.resize(10);
    loadout->allDumbBells.resize(10);
    loadout->allTreadMills.resize(4);
    SaveStore::SetInt("PlayerCapPartToIndex", c.cap);
    SaveStore::SetInt("PlayerDumbBellsPartToIndex", c.dumbBell);
    SaveStore::SetInt("PlayerTreadMillsPartToIndex", c.treadMill);
    // The extra revolutions are added on top of the part values, so a saved amount from elsewhere
    // would shift the expected result.
    SaveStore::SetFloat("ExtraBoostRpm", 0);
    SceneObject* carObject = world.CreateObject("Car");
    // The car is assembled while off because the handling is worked out when it goes live; the
    // limits set after that would come too late for the checks, which run without a step.
    carObject->SetLive(false);
    auto* body = carObject->AttachComponent<Rigidbody>();
    auto* car = carObject->AttachComponent<Vehicle>();
    auto* adjust = carObject->AttachComponent<AdjustCarConfiguration>();
    adjust->carConfigureController = loadout;
    adjust->minSteerAngle = 20;
    adjust->maxSteerAngle = 40;
    adjust->minRpm = 5000;
    // Despite its name this is the upper end of the range for the revolutions, the 7000 reached in
    // the BeyondTheList case.
    adjust->maxMinRpm = 7000;
    adjust->minWeight = 1000;
    adjust->maxWeight = 2000;
    carObject->SetLive(true);
    EXPECT_FLOAT_EQ(car->GetCarConfig().MaxSteerAngle, c.steer);
    EXPECT_FLOAT_EQ(car->GetCarConfig().MaxRPM, c.rpm);
    EXPECT_FLOAT_EQ(body->mass, c.mass);
}

// Level -1 gives the minimum of each range. Levels 12 of 10 and 9 of 4 are held at the maximum and
// not carried past it, while the dumb-bell level 0 leaves the steering at its minimum of 20.
INSTANTIATE_TEST_SUITE_P(Loadouts, AdjustCarConfigurationTest,
                         ::testing::Values(LoadoutCase{"NothingFitted", -1, -1, -1, 20, 5000, 1000},
                                           LoadoutCase{"HalfWay", 5, 5, 2, 30, 6000, 1500},
                                           LoadoutCase{"BeyondTheList", 12, 0, 9, 20, 7000, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

// No loadout is assigned, so the revolutions start from minRpm and the saved amount is added: 5000
// + 250 = 5250.
TEST(AdjustCarConfigurationExtraRpm, ExtraBoostRpmIsAddedToTheRevolutions) {
    World world;
    SaveStore::SetFloat("ExtraBoostRpm", 250);
    SceneObject* carObject = world.CreateObject("Car");
    carObject->SetLive(false);
    auto* car = carObject->AttachComponent<Vehicle>();
    auto* adjust = carObject->AttachComponent<AdjustCarConfiguration>();
    adjust->minRpm = 5000;
    carObject->SetLive(true);
    EXPECT_FLOAT_EQ(car->GetCarConfig().MaxRPM, 5250);
    EXPECT_FLOAT_EQ(AdjustCarConfiguration::ExtraBoostRpm(), 250);
}

}  // namespace
}  // namespace bt::test
