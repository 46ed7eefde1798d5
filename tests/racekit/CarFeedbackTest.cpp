// The car feedback components and the race camera.

#include <gtest/gtest.h>

#include <optional>

#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/input/InputState.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/GameOptions.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "racekit/BodyTilt.h"
#include "racekit/CameraController.h"
#include "racekit/CarSoundController.h"
#include "racekit/CarStateUI.h"
#include "racekit/ControlUI.h"
#include "racekit/DrivePad.h"
#include "racekit/ProjectorStabilizationTransform.h"

namespace bt::test {
namespace {

// Speeds are in metres per second and angles in degrees, so 36 km/h is written as 10 and 120 km/h
// as 120 / 3.6f.
struct TiltCase {
    const char* name;
    float speed, angle, expected;
};

// GoogleTest finds this overload by argument lookup, so it has to stay in the namespace of
// TiltCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.name;
}

class BodyTiltTest : public ::testing::TestWithParam<TiltCase> {};

TEST_P(BodyTiltTest, LeanFollowsAngleAndSpeed) {
    // The component is built bare, with no world or scene object, so LeanFor has to work from its
    // arguments and the default settings alone.
    BodyTilt tilt;
    EXPECT_NEAR(tilt.LeanFor(GetParam().speed, GetParam().angle), GetParam().expected, 1e-4);
}

// The 120 km/h case expects exactly -10, the limit. The 0.9 case expects no lean in spite of its
// 45 degrees, because the car is all but standing. At -180 the car rolls straight back, which has
// to count as no angle at all. The names from the lambda become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BodyTiltTest,
                         ::testing::Values(TiltCase{"Forwards36kmh", 10, 20, -2.4f},
                                           TiltCase{"Forwards120kmhLimited", 120 / 3.6f, 80, -10},
                                           TiltCase{"Reversing18kmh", 5, 170, -1.2f},
                                           TiltCase{"BelowOneMetrePerSecond", 0.9f, 45, 0},
                                           TiltCase{"ExactlyBackwardsWraps", 10, 0.0f - 180, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CarSoundTest, SlipLoudnessAndPitch) {
    CarSoundController s;
    // Both volume points are half the slip: 0.6 gives 0.3 and 2 gives 1. Pitch does not grow in
    // proportion: it is already 0.75 at 0.6 and reaches 1 at 2.
    EXPECT_FLOAT_EQ(s.SlipVolume(0.6f), 0.3f);
    EXPECT_FLOAT_EQ(s.SlipPitch(0.6f), 0.75f);
    EXPECT_FLOAT_EQ(s.SlipVolume(2), 1);
    EXPECT_FLOAT_EQ(s.SlipPitch(2), 1);
}

TEST(CarSoundTest, OutsideARaceSceneBothSourcesStopAndTheComponentSwitchesOff) {
    World world;
    LogCapture log;
    SceneObject* car = world.CreateObject("Car");
    auto* engine = world.CreateObject("Engine")->AttachComponent<AudioSource>();
    engine->clip = "none";
    auto* sound = car->AttachComponent<CarSoundController>();
    // The car is live already, so the source has to be wired before the first step, which is when
    // the checks below expect the component to have stopped it.
    sound->EngineSource = engine;
    world.Step(0.02f);
    EXPECT_FALSE(sound->enabled());
    EXPECT_FALSE(engine->isPlaying());
}

struct SpeedTextCase {
    const char* name;
    float speed, divide;
    const char* text;
};

void PrintTo(const SpeedTextCase& c, std::ostream* os) {
    *os << c.name;
}

class SpeedTextTest : public ::testing::TestWithParam<SpeedTextCase> {};

TEST_P(SpeedTextTest, AtLeastTwoDigitsNoDecimals) {
    EXPECT_EQ(CarStateUI::FormatSpeed(GetParam().speed, GetParam().divide), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedTextTest,
                         ::testing::Values(SpeedTextCase{"Rounded", 5.5f, 1, "20"},
                                           SpeedTextCase{"Standing", 0, 1, "00"},
                                           SpeedTextCase{"OneDigit", 1, 1, "04"},
                                           SpeedTextCase{"Fast", 50, 1, "180"},
                                           SpeedTextCase{"Divided", 50, 2, "90"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The needle also takes metres per second: 50 is 180 km/h, the full scale, and so -315 degrees.
// 100 is 360 km/h, twice the scale, and the angle carries on to -630 instead of stopping at the
// end.
TEST(CarStateUITest, NeedleIsNotLimitedAboveMaxSpeed) {
    CarStateUI ui;
    ui.MinArrowAngle = 0;
    ui.MaxArrowAngle = -315;
    ui.maxSpeed = 180;
    EXPECT_FLOAT_EQ(ui.NeedleAngle(0), 0);
    EXPECT_FLOAT_EQ(ui.NeedleAngle(50), -315);
    EXPECT_FLOAT_EQ(ui.NeedleAngle(100), -630);
}

// --- camera ------------------------------------------------------------------------------------

class CameraTest : public ::testing::Test {
  protected:
    CameraTest() { world.MakeCurrent(); }
    // Builds a rig with one child object per view. The stored "CameraIndex" is taken up when the
    // rig wakes in here, so a test that depends on it must set it before the call. The world owns
    // the objects; the returned pointer is only borrowed.
    CameraController* MakeRig(int views) {
        SceneObject* rig = world.CreateObject("Rig");
        // Kept off while the views are added; a controller that woke now would find an empty list.
        rig->SetLive(false);
        auto* cam = rig->AttachComponent<CameraController>();
        for (int i = 0; i < views; ++i) {
            SceneObject* holder = world.CreateObject("View" + std::to_string(i), &rig->transform());
            holder->AttachComponent<Camera>();
            CameraPreset p;
            p.CameraHolder = holder;
            p.SetPositionSpeed = 5;
            cam->CamerasPreset.push_back(p);
        }
        rig->SetLive(true);
        return cam;
    }
    World world;
};

TEST_F(CameraTest, StoredIndexIsWrappedIntoTheViews) {
    // 5 wrapped into three views is 5 - 3 = 2. Only that view's holder may be live.
    SaveStore::SetInt("CameraIndex", 5);
    CameraController* cam = MakeRig(3);
    EXPECT_EQ(cam->ActivePresetIndex, 2);
    EXPECT_TRUE(cam->CamerasPreset[2].CameraHolder->liveSelf());
    EXPECT_FALSE(cam->CamerasPreset[0].CameraHolder->liveSelf());
    // Both ends wrap: one before the first view is the last, and one past the last is the first.
    EXPECT_EQ(cam->Wrap(-1), 2);
    EXPECT_EQ(cam->Wrap(3), 0);
}

TEST_F(CameraTest, NextOnTheLastViewGoesToTheFirstAndIsStored) {
    SaveStore::SetInt("CameraIndex", 2);
    CameraController* cam = MakeRig(3);
    // The key is only queued here; the step below handles it. From view 2 the next index is 3,
    // which wraps to 0.
    world.Service<InputState>().QueueKey(KeyCode::C, true);
    world.Step(0.02f);
    EXPECT_EQ(cam->ActivePresetIndex, 0);
    // The -1 default keeps a missing entry from passing as a stored 0.
    EXPECT_EQ(SaveStore::GetInt("CameraIndex", -1), 0);
    EXPECT_TRUE(cam->CamerasPreset[0].CameraHolder->liveSelf());
    EXPECT_FALSE(cam->CamerasPreset[2].CameraHolder->liveSelf());
}

TEST_F(CameraTest, SqrMinDistanceIsTwiceTheMinimumAndWithoutARaceTheCameraHolds) {
    SaveStore::SetInt("CameraIndex", 0);
    CameraController* cam = MakeRig(1);
    EXPECT_FLOAT_EQ(cam->SqrMinDistance, 0.2f);
    // Moved off the origin, so that holding still can be told from snapping to zero.
    cam->transform().SetPosition({1, 2, 3});
    world.Step(0.02f);
    EXPECT_EQ(cam->TargetPoint(), Vector3(1, 2, 3));
    EXPECT_EQ(cam->transform().position(), Vector3(1, 2, 3));
}

TEST_F(CameraTest, ASecondCameraLosesItsController) {
    CameraController* first = MakeRig(1);
    MakeRig(1);
    // Counted only after a step. The controller that came first has to stay the shared instance,
    // and the later one has to go.
    world.Step(0.02f);
    EXPECT_EQ(world.FindAll<CameraController>(true).size(), 1u);
    EXPECT_EQ(CameraController::Instance.Get(), first);
}

// --- on-screen controls and the projector -----------------------------------------------------

TEST(ControlUITest, ShownOnlyForItsSchemeAndHiddenOnDesktopWhenMobileOnly) {
    World world;
    Application::SetPlatform(AppPlatform::Phone);
    GameOptions::SetControlType(ControlType::SteerWheel);
    SceneObject* wheel = world.CreateObject("Wheel");
    wheel->AttachComponent<ControlUI>()->ShowControlType = ControlType::SteerWheel;
    SceneObject* arrows = world.CreateObject("Arrows");
    arrows->SetLive(false);
    arrows->AttachComponent<ControlUI>();  // Arrows
    // Waking the panel makes it check the scheme. The wheel is chosen, so it switches itself
    // straight off again and liveSelf is false right after SetLive(true).
    arrows->SetLive(true);
    EXPECT_FALSE(arrows->liveSelf());
    // The arrows panel is off at this point, so the change has to reach panels that are not live,
    // or a hidden one could never come back.
    GameOptions::SetControlType(ControlType::Arrows);
    EXPECT_TRUE(arrows->liveSelf());
    EXPECT_FALSE(wheel->liveSelf());
    EXPECT_EQ(OnScreenControl::Current(), arrows->FindComponent<ControlUI>());

    Application::SetPlatform(AppPlatform::Desktop);
    // The wheel's own scheme is chosen again, so only the platform can be what keeps it hidden.
    GameOptions::SetControlType(ControlType::SteerWheel);
    EXPECT_FALSE(wheel->liveSelf()) << "mobile-only panel on a desktop build";
    // The option is set through a static call and not held by this world, so it is put back to
    // Arrows for later tests.
    GameOptions::SetControlType(ControlType::Arrows);
}

// Pads act while held, by the pointer or any other finger, and add up: two thumbs steer and
// accelerate at once; lifting every finger lets go of everything.
TEST(ControlUITest, HeldPadsDriveAndReleaseWithTheirFingers) {
    World world;
    Application::SetPlatform(AppPlatform::Phone);
    GameOptions::SetControlType(ControlType::Arrows);
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AttachComponent<Canvas>();
    SceneObject* panel = world.CreateObject("Arrows", &canvas->transform());
    auto* control = panel->AttachComponent<ControlUI>();
    // Both anchors sit at the same point, so each offset places its pad in the units of the touch
    // positions below. Pads are 200 wide and at least 250 apart, so one touch cannot hold two of
    // them.
    auto addPad = [&](const char* name, Vector2 at, float h, float v) {
        SceneObject* o = world.CreateObject(name, &panel->transform());
        WidgetRect& r = o->EnsureWidgetRect();
        r.anchorMin = r.anchorMax = {0, 0};
        r.extraSize = {200, 200};
        r.anchorOffset = at;
        auto* pad = o->AttachComponent<DrivePad>();
        pad->horizontal = h;
        pad->vertical = v;
    };
    addPad("Left", {150, 500}, -1, 0);
    addPad("Gas", {900, 500}, 0, 1);
    addPad("Brake", {650, 500}, 0, -1);
    auto& input = world.Service<InputState>();
    struct Step {
        const char* what;
        std::optional<Vector2> pointer, finger;
        float h, v;
    };
    // Each row is the whole state of both touches, not a change from the row before; an empty
    // value means that touch is lifted.
    const Step steps[] = {
        {"nothing held", std::nullopt, std::nullopt, 0, 0},
        {"left thumb on the arrow", Vector2{150, 500}, std::nullopt, -1, 0},
        {"second thumb on the gas", Vector2{150, 500}, Vector2{900, 520}, -1, 1},
        {"first thumb lifts", std::nullopt, Vector2{900, 520}, 0, 1},
        {"second thumb slides onto the brake", std::nullopt, Vector2{650, 480}, 0, -1},
        {"a thumb between pads", std::nullopt, Vector2{400, 900}, 0, 0},
    };
    bool pointerDown = false;
    for (const Step& s : steps) {
        // The pointer is queued only when it goes down or up. The two rows that hold it use the
        // same place; a row that moved a held pointer would not be passed on by this branch.
        if (s.pointer.has_value() != pointerDown) {
            input.QueuePointer(s.pointer.has_value(), s.pointer.value_or(Vector2{0, 0}));
            pointerDown = s.pointer.has_value();
        }
        // Set in every row under one id, so moving from the gas to the brake is a slide of the
        // same finger and not a new touch.
        input.SetFinger(7, s.finger);
        world.Step(0.02f);
        EXPECT_FLOAT_EQ(control->horizontal, s.h) << s.what;
        EXPECT_FLOAT_EQ(control->vertical, s.v) << s.what;
    }
    input.SetFinger(7, Vector2{900, 500});
    world.Step(0.02f);
    // Finger 7 is still on the gas and no step follows, so hiding the panel must itself clear the
    // input rather than wait for the next frame.
    panel->SetLive(false);
    EXPECT_FLOAT_EQ(control->vertical, 0) << "a hidden panel still holds the throttle";
    Application::SetPlatform(AppPlatform::Desktop);
}

TEST(ProjectorTest, WithoutACarItLogsAndDestroysItself) {
    World world;
    LogCapture log;
    // The Ref turns false once the object is destroyed, which a raw pointer could not show.
    Ref<SceneObject> o(world.CreateObject("Projector"));
    o->AttachComponent<ProjectorStabilizationTransform>();
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_FALSE(o);
    EXPECT_TRUE(log.Contains("no car"));
}

TEST(ProjectorTest, FollowsTheHeadingButNotPitchOrRoll) {
    World world;
    SceneObject* car = world.CreateObject("Car");
    car->AttachComponent<Vehicle>();
    SceneObject* p = world.CreateObject("Projector", &car->transform());
    p->AttachComponent<ProjectorStabilizationTransform>();
    // A heading of 90 degrees turns forward to +x, hence the expected x of 1. Pitch alone would
    // give forward a y of about 0.34 in size, so the checks on y fail if the car's tilt leaks
    // through.
    car->transform().SetRotation(QuaternionFromEuler({20, 90, 15}));
    world.Step(0.02f);
    Vector3 f = p->transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-4);
    EXPECT_NEAR(f.y, 0, 1e-4);
    EXPECT_NEAR(p->transform().up().y, 1, 1e-4);
}

}  // namespace
}  // namespace bt::test
