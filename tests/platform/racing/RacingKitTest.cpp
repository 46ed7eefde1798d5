// The racing kit: its data records, settings file, profile, options, loading screen and car.

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/CarConfig.h"
#include "platform/racing/GameOptions.h"
#include "platform/racing/GraphicsSettings.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/racing/PlayerProfile.h"
#include "platform/racing/RegimeSettings.h"
#include "platform/racing/Settings.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/store/PrefsStore.h"

namespace bt::test {
namespace {

// The regime's list does not keep a car alive: once the last outside owner lets go, the entry is
// dead but still counted, and AvailableCars() both leaves it out of its answer and removes it from
// storage.
TEST(RacingDataTest, ADeletedCarIsDroppedFromTheStoredListOnRead) {
    RegimeSettings regime;
    auto kept = std::make_shared<CarPreset>();
    {
        auto gone = std::make_shared<CarPreset>();
        regime.AddAvailableCar(kept);
        regime.AddAvailableCar(gone);
        EXPECT_EQ(regime.StoredCarCount(), 2u);
    }
    EXPECT_EQ(regime.StoredCarCount(), 2u);  // still stored until read
    auto cars = regime.AvailableCars();
    EXPECT_EQ(cars.size(), 1u);
    EXPECT_EQ(regime.StoredCarCount(), 1u);
    EXPECT_EQ(cars[0], kept);
}

TEST(RacingDataTest, TargetFpsIsThirtyOnAPhoneAndSixtyOnADesktop) {
    GraphicsSettings g;
    // The platform is set for the whole process, not for `g`. The same settings object gives both
    // answers, so the target is worked out at each call.
    Application::SetPlatform(AppPlatform::Phone);
    EXPECT_EQ(g.TargetFPS(), 30);
    Application::SetPlatform(AppPlatform::Desktop);
    EXPECT_EQ(g.TargetFPS(), 60);
}

// Pins the defaults that a config has before anything is loaded into it; changing one in the class
// fails here.
TEST(RacingDataTest, ANewCarConfigDrivesTheRearWheelsWithAnAutomaticGearbox) {
    CarConfig c;
    EXPECT_EQ(c.DriveType, DriveType::RWD);
    EXPECT_TRUE(c.AutomaticGearBox);
    EXPECT_FLOAT_EQ(c.RpmToNextGear, 6500);
    EXPECT_FLOAT_EQ(c.RpmToPrevGear, 4500);
    EXPECT_FLOAT_EQ(c.MaxSteerAngle, 25);
    RegimeSettings r;
    EXPECT_FLOAT_EQ(r.MinSteerAngleMultiplier(), 0.05f);
    EXPECT_FLOAT_EQ(r.GetAiConfig().MaxSpeed, 160);
    EXPECT_FLOAT_EQ(r.GetAiConfig().SpeedFactorToFirstTargetPoint, -0.7f);
}

TEST(RacingDataTest, TheShippedSettingsHaveTwoTracksWithRegimesAndCars) {
    // Settings are shared by the whole process, so whatever an earlier test loaded is dropped
    // first.
    Settings::Reset();
    GameSettings& g = Settings::Instance().GetGameSettings();
    ASSERT_GE(g.Tracks.size(), 2u);
    for (const auto& t : g.Tracks) {
        auto regime = g.FindRegime(t.RegimeName);
        // An assert, because the next line dereferences the regime; the message names the track
        // whose RegimeName leads nowhere.
        ASSERT_NE(regime, nullptr) << t.TrackName;
        EXPECT_FALSE(regime->AvailableCars().empty());
    }
    EXPECT_TRUE(g.FindRegime("Drift")->IsDrift());
}

// `name` becomes the test's suffix, `json` is the text to load, and `where` is a piece that the
// error message must contain.
struct BadSettingsCase {
    const char* name;
    const char* json;
    const char* where;
};

void PrintTo(const BadSettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class BadSettingsTest : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(BadSettingsTest, NamesWhatAndWhereAndKeepsTheOldSettings) {
    Settings::Reset();
    // Counted before the failed load and compared after it, to show that a rejected file does not
    // replace the settings in use.
    size_t tracks = Settings::Instance().GetGameSettings().Tracks.size();
    std::string error;
    EXPECT_FALSE(Settings::LoadFromJson(GetParam().json, "test.json", error));
    EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
    EXPECT_EQ(Settings::Instance().GetGameSettings().Tracks.size(), tracks);
}

// The first case is cut short, so only the source name can be expected in its error. The other
// three are valid JSON that fails on a name that does not resolve or a value of the wrong type,
// and there the error must give the path with the array index. The suffixes must be unique and
// made of letters, digits or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsTest,
    ::testing::Values(
        BadSettingsCase{"NotJson", "{", "test.json"},
        BadSettingsCase{
            "UnknownCar",
            R"({"GameSettings": {"Regimes": [{"m_RegimeName": "R", "m_AvailableCars": ["Nope"]}]}})",
            "Regimes[0].m_AvailableCars: no car named 'Nope'"},
        BadSettingsCase{"UnknownRegime",
                        R"({"GameSettings": {"Tracks": [{"TrackName": "T", "RegimeName": "X"}]}})",
                        "Tracks[0].RegimeName"},
        BadSettingsCase{"WrongType", R"({"GameSettings": {"Cars": [{"CarName": 5}]}})", "Cars[0]"}),
    [](const auto& info) { return std::string(info.param.name); });

// The balance goes 100, then 150; spending 200 is refused and leaves 150, and spending 100 leaves
// 50. The profile's static calls write to the prefs of the world created here.
TEST(PlayerProfileTest, MoneyIsStoredAndEveryChangeIsAnnounced) {
    World world;
    int seen = -1;
    auto heard = PlayerProfile::OnMoneyChanged().Connect([&](int v) { seen = v; });
    PlayerProfile::SetMoney(100);
    PlayerProfile::AddMoney(50);
    EXPECT_EQ(PlayerProfile::Money(), 150);
    EXPECT_EQ(seen, 150);
    EXPECT_FALSE(PlayerProfile::TrySpend(200));
    EXPECT_EQ(PlayerProfile::Money(), 150);
    EXPECT_TRUE(PlayerProfile::TrySpend(100));
    EXPECT_EQ(PlayerProfile::Money(), 50);
    heard.Reset();
    PlayerProfile::SetCarColorIndex("Coupe", 2);
    // The key is "cci" followed by the car's name, so each car has its own colour entry.
    EXPECT_EQ(world.Prefs().GetInt("cciCoupe", 0), 2);
    EXPECT_FALSE(PlayerProfile::HasNickName());
    PlayerProfile::SetNickName("Ada");
    EXPECT_EQ(world.Prefs().GetString("nn", ""), "Ada");
    // The lower time wins: 40 is taken as the first result and the slower 50 does not replace it.
    PlayerProfile::SubmitRaceTime(40);
    PlayerProfile::SubmitRaceTime(50);
    EXPECT_FLOAT_EQ(PlayerProfile::BestTime(), 40);
}

TEST(GameOptionsTest, CameraIndexIsStoredWithANotification) {
    World world;
    int seen = -1;
    auto heard = GameOptions::OnCameraIndexChanged().Connect([&](int v) { seen = v; });
    GameOptions::SetCameraIndex(2);
    EXPECT_EQ(world.Prefs().GetInt("CameraIndex", 0), 2);
    EXPECT_EQ(seen, 2);
    // Written straight to the prefs, past the setter. Reading it falls back to a control type that
    // depends on the sensor: tilt with one, arrows without.
    world.Prefs().SetInt("ControlType", 99);  // a damaged value
    GameOptions::SetHasAccelerometer(true);
    EXPECT_EQ(GameOptions::CurrentControlType(), ControlType::Accelerometr);
    GameOptions::SetHasAccelerometer(false);  // and tilt needs a sensor
    EXPECT_EQ(GameOptions::CurrentControlType(), ControlType::Arrows);
}

// The load takes two steps. The first brings in the "RaceLoading" scene alone; the second brings
// in the track and its regime together and drops the loading scene. IsLoaded() stays false from
// the request until then.
TEST(LoadingScreenTest, LoadsTheTrackAndItsRegimeAfterTheLoadingSceneThenReportsLoaded) {
    World world;
    LogCapture log;
    EXPECT_TRUE(LoadingScreen::IsLoaded()) << "a scene opened directly counts as loaded";
    LoadingScreen::LoadTrack("Track1", "Race_Regime");
    EXPECT_FALSE(LoadingScreen::IsLoaded());
    world.Step(0.02f);
    EXPECT_TRUE(world.IsSceneLoaded("RaceLoading"));
    EXPECT_FALSE(LoadingScreen::IsLoaded());
    world.Step(0.02f);
    EXPECT_TRUE(world.IsSceneLoaded("Track1"));
    EXPECT_TRUE(world.IsSceneLoaded("Race_Regime"));
    EXPECT_FALSE(world.IsSceneLoaded("RaceLoading"));
    EXPECT_TRUE(LoadingScreen::IsLoaded());
}

// --- the car on flat ground -------------------------------------------------------------------

class VehicleTest : public ::testing::Test {
  protected:
    VehicleTest() {
        world.MakeCurrent();
        WorldLoading::ClearLoadingParams();
        WorldLoading::SetDebugRegime(nullptr);
        ground = world.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AttachComponent<BoxCollider>()->size = {400, 1, 400};
        SceneObject* o = world.CreateObject("Car");
        o->SetLive(false);
        o->transform().SetPosition({0, 0.1f, 0});
        rb = o->AttachComponent<Rigidbody>();
        rb->mass = 1000;
        rb->centerOfMass = {0, 0.45f, 0};
        auto* box = o->AttachComponent<BoxCollider>();
        box->center = {0, 0.85f, 0};
        box->size = {1.8f, 0.6f, 4};
        car = o->AttachComponent<Vehicle>();
        car->carConfig.GearsRatio = {3.2f, 2.2f, 1.6f, 1.2f};
        car->carConfig.MainRatio = 3.4f;
        car->carConfig.MaxMotorTorque = 260;
        float xs[] = {-0.9f, 0.9f, -0.9f, 0.9f}, zs[] = {1.3f, 1.3f, -1.3f, -1.3f};
        for (int i = 0; i < 4; ++i) {
            SceneObject* w = world.CreateObject("Wheel" + std::to_string(i), &o->transform());
            w->transform().localPosition = {xs[i], 0.38f, zs[i]};
            car->wheels.emplace_back(w);
        }
        o->SetLive(true);
    }
    void Drive(float h, float v, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
            car->SetInput(h, v, false);
            world.Step(0.02f);
        }
    }
    World world;
    SceneObject* ground;
    Rigidbody* rb;
    Vehicle* car;
};

TEST_F(VehicleTest, RestsOnItsWheelsAndWheelRaysIgnoreTriggers) {
    Drive(0, 0, 2);
    float rest = car->transform().position().y;
    EXPECT_TRUE(car->IsGrounded());
    // The wheel centres sit 0.38 above the car's origin with the springs unloaded; each spring
    // carries a quarter of the weight and gives by that much. The wheels stand on the road
    // (y = 0), not a little above it.
    WheelConfig wheel;
    float sag = rb->mass * 9.81f / (4 * wheel.spring);
    EXPECT_NEAR(rest, wheel.radius - 0.38f - sag, 0.002f);
    // A pickup volume around the car must not hold it up.
    SceneObject* trigger = world.CreateObject("Pickup");
    trigger->transform().SetPosition(car->transform().position());
    auto* box = trigger->AttachComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {6, 6, 6};
    Drive(0, 0, 1);
    EXPECT_NEAR(car->transform().position().y, rest, 0.02f);
}

// The wheels stand on the road's face where it is turned (the springs carry the weight's share
// across the slope), and on a box that belongs to a body (another car's roof) as on the
// track's own.
TEST_F(VehicleTest, WheelsStandOnATiltedRoadAndOnABodysBox) {
    WheelConfig wheel;
    const float sag = rb->mass * 9.81f / (4 * wheel.spring);
    const float height = wheel.radius - 0.38f - sag;  // of the car's origin over flat road
    const float slope = 20;
    ground->transform().SetRotation(QuaternionFromEuler({0, 0, slope}));
    Drive(0, 0, 2);
    Vector3 normal = ground->transform().up();
    Vector3 face = ground->transform().position() + normal * 0.5f;
    EXPECT_GT(glm::dot(car->transform().up(), normal), std::cos(glm::radians(1.0f)));
    EXPECT_NEAR(glm::dot(car->transform().position() - face, normal),
                wheel.radius - 0.38f - sag * std::cos(glm::radians(slope)), 0.002f);
    for (int i = 0; i < Vehicle::kWheelCount; ++i) EXPECT_GE(car->WheelGroundLayer(i), 0) << i;

    ground->transform().SetRotation(Quaternion(1, 0, 0, 0));
    ground->AttachComponent<Rigidbody>()->isKinematic = true;
    Drive(0, 0, 2);
    // The physics engine's general test of a body's shape stops within a centimetre of it.
    EXPECT_NEAR(car->transform().position().y, height, 0.012f);
    EXPECT_TRUE(car->IsGrounded());
}

// The car keeps the track's pieces around it from step to step: a piece put under it later
// lifts it, and one taken away again lets it down onto the road.
TEST_F(VehicleTest, WheelsFindTrackPiecesPutUnderThemOrTakenAwayLater) {
    Drive(0, 0, 2);
    const float rest = car->transform().position().y;
    SceneObject* plate = world.CreateObject("Plate");
    plate->transform().SetPosition({0, 0.1f, 0});
    plate->AttachComponent<BoxCollider>()->size = {20, 0.2f, 20};
    Drive(0, 0, 2);
    EXPECT_NEAR(car->transform().position().y, rest + 0.2f, 0.002f);
    world.Destroy(plate);
    Drive(0, 0, 2);
    EXPECT_NEAR(car->transform().position().y, rest, 0.002f);
    EXPECT_TRUE(car->IsGrounded());
}

// Counts the car's steps it was called in.
class StepCounter : public VehicleStepListener {
  public:
    void CustomFixedUpdate() override { ++steps; }
    int steps = 0;
};

// The car keeps its listener list from step to step: one added, switched off or destroyed
// later must still be called or left out as it is now.
TEST_F(VehicleTest, StepListenersAddedSwitchedOffOrDestroyedLaterAreFollowed) {
    auto steps = [this](int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    };
    steps(3);
    auto* first = car->sceneObject().AttachComponent<StepCounter>();
    steps(5);
    EXPECT_EQ(first->steps, 5);
    auto* second = car->sceneObject().AttachComponent<StepCounter>();
    first->SetEnabled(false);
    steps(5);
    EXPECT_EQ(first->steps, 5);
    EXPECT_EQ(second->steps, 5);
    first->SetEnabled(true);
    world.Destroy(second);
    steps(5);
    EXPECT_EQ(first->steps, 10);
    EXPECT_EQ(car->sceneObject().FindComponents<StepCounter>().size(), 1u);
}

TEST_F(VehicleTest, ThrottleDrivesForwardAndTheGearboxShiftsUp) {
    // A second without input lets the car settle on its wheels before full throttle.
    Drive(0, 0, 1);
    Drive(0, 1, 6);
    EXPECT_GT(car->transform().position().z, 20);
    EXPECT_GT(car->SpeedInHour(), 60);
    EXPECT_GE(car->CurrentGear(), 2);
    EXPECT_GT(car->EngineRPM(), car->carConfig.MinRPM);
}

// Held from a standstill, the brake selects reverse and drives the car backwards.
TEST_F(VehicleTest, BrakeHeldAtAStandstillDrivesBackwardsInReverse) {
    Drive(0, 0, 1);
    Drive(0, -1, 3);
    EXPECT_EQ(car->CurrentGear(), -1);
    EXPECT_LT(car->transform().position().z, -3);
    EXPECT_GT(car->CurrentSpeed(), 2);
}

// The engine's torque reaches the road through the gears: in first gear, below the tyres'
// grip, the car gains speed at torque x gear x final drive / wheel radius / mass.
TEST_F(VehicleTest, FirstGearPullsWithTheEnginesTorqueThroughTheGears) {
    car->carConfig.MaxMotorTorque = 100;
    const float seconds = 1;
    Drive(0, 0, 1);
    Drive(0, 1, seconds);
    ASSERT_EQ(car->CurrentGear(), 1);
    const CarConfig& c = car->carConfig;
    float pull = c.MaxMotorTorque * c.GearsRatio[0] * c.MainRatio / WheelConfig{}.radius;
    float expected = pull / rb->mass * seconds;
    EXPECT_NEAR(car->CurrentSpeed(), expected, 0.1f * expected);
}

TEST_F(VehicleTest, PositiveSteeringTurnsRightAndTheVelocityAngleFollows) {
    Drive(0, 0, 1);
    // Speed is built up first, since steering moves the car sideways only while it rolls.
    Drive(0, 1, 2);
    Drive(1, 0.5f, 1.5f);
    EXPECT_GT(car->transform().position().x, 1) << "steering +1 must turn toward +x";
    float before = car->CurrentSpeed();
    Drive(0, -1, 1);
    EXPECT_LT(car->CurrentSpeed(), before - 4) << "the brakes slow the car";
}

TEST_F(VehicleTest, ResetPutsTheCarUprightAtRest) {
    Drive(0, 1, 1);
    // Upside down, the up vector's y is -1. No step runs after the reset, so the upright pose and
    // zero velocity must be readable at once.
    rb->SetRotation(QuaternionFromEuler({0, 0, 180}));
    car->ResetCar();
    EXPECT_NEAR(car->transform().up().y, 1, 1e-4);
    EXPECT_NEAR(glm::length(rb->velocity()), 0, 1e-4);
}

}  // namespace
}  // namespace bt::test
