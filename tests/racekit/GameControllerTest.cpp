// The race scene controller on the real race scenes and on small inline ones: spawning, the
// grid, the countdown, the ranking and a whole race driven by the kit's AI.

#include <algorithm>
#include <set>

#include "platform/audio/AudioListener.h"
#include "platform/racing/AiControl.h"
#include "platform/racing/PositioningCar.h"
#include "platform/racing/RaceResultsPanel.h"
#include "platform/racing/Vehicle.h"
#include "platform/visual/Renderer.h"
#include "racekit/RaceFixture.h"

namespace bt::test {
namespace {

using GameControllerTest = RaceTest;

TEST_F(GameControllerTest, QuickRaceSpawnsFourCarsOnTheirOwnGridPlaces) {
    EnterQuickRace(3);
    GameController* gc = GameController::Instance.Get();
    ASSERT_NE(gc, nullptr);
    auto& cars = GameController::AllCars();
    ASSERT_EQ(cars.size(), 4u);
    // Grid places are compared as x and z rounded to tenths of a unit, so 1.23 becomes 12. Two
    // cars standing less than about a tenth apart therefore usually fall on one entry, and the set
    // ends up smaller than four.
    std::set<std::pair<int, int>> places;
    int listeners = 0;
    for (auto& ref : cars) {
        Vehicle* car = ref.Get();
        ASSERT_NE(car, nullptr);
        bool player = car == GameController::PlayerCar();
        // Comparing against the player flag checks both directions at once: the player must have
        // UserControl and no AiControl, and a rival the reverse.
        EXPECT_EQ(car->FindComponent<UserControl>() != nullptr, player);
        EXPECT_EQ(car->FindComponent<AiControl>() != nullptr, !player);
        if (car->FindComponent<AudioListener>()) {
            ++listeners;
            EXPECT_TRUE(player);
        }
        Vector3 p = car->transform().position();
        places.insert(
            {static_cast<int>(std::lround(p.x * 10)), static_cast<int>(std::lround(p.z * 10))});
    }
    EXPECT_EQ(listeners, 1);
    EXPECT_EQ(places.size(), 4u) << "two cars share a grid place";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The player is one colour; every rival differs from it at a glance, over many draws.
TEST_F(GameControllerTest, NoRivalWearsThePlayersColour) {
    // Reads the colour off the first body renderer. A car without one yields transparent black, so
    // if the player and a rival both lacked a renderer they would compare equal and fail the test
    // instead of slipping through.
    auto paint = [](Vehicle* car) {
        SceneObject* body = car->bodyRenderers.empty() ? nullptr : car->bodyRenderers[0].Get();
        Renderer* r = body ? body->FindComponent<Renderer>() : nullptr;
        return r ? r->material.color : Color{0, 0, 0, 0};
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        // Each seed is set before the race is entered, so the draws made while it loads follow
        // from that seed, and a failure can be repeated from the number in its message.
        Random::Reseed(seed);
        // EnterQuickRace gives up after 600 frames and returns that count, so a smaller number
        // means the race really came up.
        ASSERT_LT(EnterQuickRace(5), 600);
        Vehicle* player = GameController::PlayerCar();
        ASSERT_NE(player, nullptr);
        for (auto& car : GameController::AllCars()) {
            if (car.Get() == player) continue;
            EXPECT_NE(paint(car.Get()), paint(player)) << "seed " << seed << " " << car->carName;
        }
    }
}

TEST_F(GameControllerTest, ATrackOpenedDirectlyAfterARaceRunsOnItsOwnNotOnTheOldParameters) {
    EnterQuickRace(1);
    // The old parameters must still be set here. Otherwise the later check that they are gone
    // would pass without the scene change having done anything.
    ASSERT_TRUE(WorldLoading::HasLoadingParams());
    // This pointer is only compared by address from here on. The scene it belongs to is about to
    // be replaced, so it must not be dereferenced.
    GameController* first = GameController::Instance.Get();
    world.OpenScene("Track2");
    // The new scene takes over during later steps, so wait up to ten frames for the controller to
    // change, then give it two more to set itself up.
    for (int i = 0; i < 10 && GameController::Instance.Get() == first; ++i) StepFrames(1);
    StepFrames(2);
    ASSERT_TRUE(GameController::Instance);
    EXPECT_NE(GameController::Instance.Get(), first);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "e.g. no car template for the old car";
    EXPECT_FALSE(WorldLoading::HasLoadingParams());
    ASSERT_NE(GameController::PlayerCar(), nullptr);
    EXPECT_GE(GameController::AllCars().size(), 1u);
    EXPECT_TRUE(GameController::RaceEntity);
    // A quick race on the first track has two laps, so a count of one shows that the old race's
    // value was not carried over.
    EXPECT_EQ(PositioningSystem::LapsCount(), 1);
}

TEST_F(GameControllerTest, RaceStartsCountdownTimeAfterLoadingAndHidesTheCountdownLater) {
    EnterQuickRace(1);
    GameController* gc = GameController::Instance.Get();
    ASSERT_NE(gc, nullptr);
    EXPECT_FALSE(GameController::RaceIsStarted());
    // StepSeconds rounds to whole frames: 2.9 s is 174 frames and the 0.2 s below adds 12. The
    // start must therefore fall between 2.9 and 3.1 s after EnterQuickRace returns.
    StepSeconds(2.9f);
    EXPECT_FALSE(GameController::RaceIsStarted());
    ASSERT_TRUE(gc->CountdownCopy());
    EXPECT_TRUE(gc->CountdownCopy()->liveSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(GameController::RaceIsStarted());
    // This reaches about 4.2 s, more than a second after the start, by which time the countdown
    // object must have switched itself off.
    StepSeconds(1.1f);
    EXPECT_FALSE(gc->CountdownCopy()->liveSelf());
}

TEST_F(GameControllerTest, WithTheAutopilotEveryCarFinishesEveryLapAndThePlayerIsPaid) {
    // The player's car has no one at the keys here, so the autopilot has to drive it or it could
    // not finish its laps.
    UserControl::SetAutopilot(true);
    EnterQuickRace(3);
    // Taken once the race is up, so the comparison at the end covers only money gained from here
    // on.
    int before = PlayerProfile::Money();
    int laps = PositioningSystem::LapsCount();
    ASSERT_EQ(laps, 2);
    float seconds = 0;
    // The limit counts simulated seconds. Each pass steps 30 frames, so the loop gives up after
    // 300 passes.
    while (!GameController::RaceIsEnded() && seconds < 150) {
        StepSeconds(0.5f);
        seconds += 0.5f;
        // Positions follow progress: the ranking is sorted after every frame.
        auto& ordered = PositioningSystem::OrderedCars;
        // Checking each neighbouring pair is enough to prove the whole order. Equal distances are
        // allowed, since cars may be level.
        for (size_t i = 1; i < ordered.size(); ++i) {
            ASSERT_GE(ordered[i - 1]->ProgressDistance(), ordered[i]->ProgressDistance());
        }
    }
    ASSERT_TRUE(GameController::RaceIsEnded()) << "the race did not end within 150 s";
    for (auto& car : GameController::AllCars()) {
        PositioningCar* t = car->FindComponent<PositioningCar>();
        EXPECT_TRUE(t->IsFinished());
        // IsFinished alone does not show how a car came to finish, so the forced finish is ruled
        // out separately and the lap count is checked as well.
        EXPECT_FALSE(t->IsForceFinished()) << "a car was finished by force";
        EXPECT_EQ(t->LapsDone(laps), laps);
    }
    StepFrames(2);
    auto* panel = world.FindFirst<RaceResultsPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Shown());
    EXPECT_TRUE(panel->panel->liveInTree());
    EXPECT_GT(PlayerProfile::Money(), before);
}

TEST_F(GameControllerTest, HeadlessRaceIsTheSameForTheSameSeed) {
    // Runs a race in a world of its own. The step helpers work on `active`, so it is pointed at
    // the fresh world first and must be pointed back before returning, because `fresh` is
    // destroyed at the end of the lambda and the pointer would dangle.
    auto run = [this](int seed) {
        World fresh;
        active = &fresh;
        fresh.MakeCurrent();
        // The seed is reset before the race loads, so draws made during loading and set-up repeat
        // as well as those made while driving.
        Random::Reseed(static_cast<uint32_t>(seed));
        UserControl::SetAutopilot(true);
        EnterQuickRace(3);
        StepSeconds(20);
        std::vector<float> progress;
        for (auto& car : GameController::AllCars())
            progress.push_back(car->FindComponent<PositioningCar>()->ProgressDistance());
        active = &world;
        world.MakeCurrent();
        return progress;
    };
    auto a = run(3);
    auto b = run(3);
    // The floats are compared exactly, with no tolerance: the same seed and the same fixed step
    // must give identical distances, for the same number of cars in the same order.
    EXPECT_EQ(a, b);
}

TEST_F(GameControllerTest, NoAiCarsPutsThePlayerAloneOnGridEntryZero) {
    ASSERT_TRUE(world.OpenSceneFromJson("Small", SmallRaceScene(4)));
    // The parameters are set after the scene is opened but before the first step, so the test
    // relies on the controller reading them while the world steps.
    SmallRaceParams(0);
    StepFrames(2);
    ASSERT_EQ(GameController::AllCars().size(), 1u);
    Vehicle* player = GameController::PlayerCar();
    ASSERT_NE(player, nullptr);
    // Grid entry zero of the small scene lies at x = 20, half the side of its square route of 40.
    EXPECT_NEAR(player->transform().position().x, 20, 1e-3);
    EXPECT_NE(GameController::RaceEntity, nullptr);
}

TEST_F(GameControllerTest, FewerGridPlacesThanCarsLogsAndBuildsNoRules) {
    // RaceEntity is static and may still hold the rules of an earlier race, which would make the
    // null check below fail for the wrong reason.
    GameController::RaceEntity.reset();
    SmallRaceParams(3);
    ASSERT_TRUE(world.OpenSceneFromJson("Small", SmallRaceScene(3)));
    StepFrames(2);
    // Three AI cars and the player make four cars for three grid markers. The set-up reports this
    // and stops short of creating the rules.
    EXPECT_TRUE(
        log.Contains("CarPositions less loaded cars count: CarPositions: 3, Loaded cars: 4"));
    EXPECT_EQ(GameController::RaceEntity, nullptr);
}

TEST_F(GameControllerTest, DebugModeMakesTheFirstAiCarThePlayerWithDisabledInput) {
    std::string cars = R"(
        {"id": 200, "name": "Bot1", "position": [0, 0.05, -30], "components": [
           {"type": "Rigidbody", "fields": {"mass": 1000}}, {"type": "Vehicle", "fields": {}},
           {"type": "AiControl", "fields": {}}]},
        {"id": 201, "name": "Bot2", "position": [5, 0.05, -30], "components": [
           {"type": "Rigidbody", "fields": {"mass": 1000}}, {"type": "Vehicle", "fields": {}},
           {"type": "AiControl", "fields": {}}]},)";
    // No loading parameters are set, and the fixture's constructor cleared any old ones, so the
    // controller has to work with the cars it finds in the scene.
    ASSERT_TRUE(world.OpenSceneFromJson("Small", SmallRaceScene(4, cars)));
    StepFrames(2);
    Vehicle* player = GameController::PlayerCar();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->name(), "Bot1");
    ASSERT_NE(player->FindComponent<UserControl>(), nullptr);
    // The control is attached, which marks the car as the player's, but stays disabled so that it
    // takes no input.
    EXPECT_FALSE(player->FindComponent<UserControl>()->enabled());
    EXPECT_NE(player->FindComponent<AudioListener>(), nullptr);
    EXPECT_EQ(GameController::AllCars().size(), 2u);
}

TEST_F(GameControllerTest, DebugModeWithoutCarsLogsButStillBuildsRules) {
    // Cleared first so that the check for rules at the end can only be met by this scene's own
    // set-up.
    GameController::RaceEntity.reset();
    ASSERT_TRUE(world.OpenSceneFromJson("Small", SmallRaceScene(4)));
    StepFrames(2);
    EXPECT_TRUE(log.Contains("[Debug Scene] PlayerCar not found "));
    EXPECT_NE(GameController::RaceEntity, nullptr);
}

TEST_F(GameControllerTest, PlayerCarIsNullOnceTheRaceSceneIsGone) {
    SmallRaceParams(0);
    ASSERT_TRUE(world.OpenSceneFromJson("Small", SmallRaceScene(2)));
    StepFrames(2);
    ASSERT_NE(GameController::PlayerCar(), nullptr);
    // Opening another scene removes the cars. The static accessors must then answer null and false
    // rather than hand out a car that no longer exists.
    ASSERT_TRUE(world.OpenSceneFromJson("Empty", R"({"objects": []})"));
    StepFrames(1);
    EXPECT_EQ(GameController::PlayerCar(), nullptr);
    EXPECT_FALSE(GameController::InGameScene());
}

TEST_F(GameControllerTest, RankingOrdersByProgressAndAnswersMinusOneForStrangers) {
    SmallRaceParams(2);
    ASSERT_TRUE(world.OpenSceneFromJson("Small", SmallRaceScene(3)));
    StepFrames(2);
    auto& cars = GameController::AllCars();
    ASSERT_EQ(cars.size(), 3u);
    PositioningSystem* ranking = PositioningSystem::Instance.Get();
    ranking->isStarted = false;  // measure nothing more; set the progress by hand
    // With these distances the order is cars[2] at 200, cars[0] at 120 and cars[1] at 80. Places
    // count from zero, so cars[1] is at 2. Raised to 130 it passes cars[0] and moves to 1.
    float progress[] = {120, 80, 200};
    for (size_t i = 0; i < 3; ++i)
        cars[i]->FindComponent<PositioningCar>()->SetProgressDistance(progress[i]);
    ranking->SortCars();
    EXPECT_FLOAT_EQ(PositioningSystem::OrderedCars[0]->ProgressDistance(), 200);
    EXPECT_FLOAT_EQ(PositioningSystem::OrderedCars[1]->ProgressDistance(), 120);
    EXPECT_EQ(PositioningSystem::GetCarPos(cars[1].Get()), 2);
    // GetCarPos accepts both a Vehicle and a PositioningCar, so the null pointer is cast to choose
    // one overload.
    EXPECT_EQ(PositioningSystem::GetCarPos(static_cast<const PositioningCar*>(nullptr)), -1);
    // An overtake shows in the next sort.
    cars[1]->FindComponent<PositioningCar>()->SetProgressDistance(130);
    ranking->SortCars();
    EXPECT_EQ(PositioningSystem::GetCarPos(cars[1].Get()), 1);
}

TEST_F(GameControllerTest, NoSortingBeforeCustomStart) {
    SmallRaceParams(1);
    ASSERT_TRUE(world.OpenSceneFromJson("Small", SmallRaceScene(2)));
    StepFrames(1);  // the controller's set-up; the ranking starts one frame later
    // EnterQuickRace waits for this same flag, so tests that use it begin with the ranking already
    // running.
    EXPECT_FALSE(PositioningSystem::Instance->isStarted);
    StepFrames(1);
    EXPECT_TRUE(PositioningSystem::Instance->isStarted);
}

}  // namespace
}  // namespace bt::test
