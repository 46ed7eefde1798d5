// The kit's race rules on a small scene: finishing, finishing by force, results and payment.

#include "platform/physics/Rigidbody.h"
#include "platform/racing/AiControl.h"
#include "platform/racing/PositioningCar.h"
#include "platform/racing/Vehicle.h"
#include "racekit/RaceFixture.h"

namespace bt::test {
namespace {

// A race of three cars on the small square whose progress the test sets by hand.
class RaceRulesTest : public RaceTest {
  protected:
    // Loads the race with every car's driver and tracker switched off; false when it did not.
    bool LoadHandSetRace() {
        SmallRaceParams(2);
        if (!world.OpenSceneFromJson("Small", SmallRaceScene(3))) return false;
        StepFrames(2);
        auto& cars = GameController::AllCars();
        if (cars.size() != 3u) return false;
        for (auto& car : cars) {
            if (auto* ai = car->FindComponent<AiControl>()) ai->SetEnabled(false);
            car->FindComponent<PositioningCar>()->SetEnabled(false);
        }
        return true;
    }
    // The cars other than the player's, in grid order.
    static std::vector<Vehicle*> Others() {
        std::vector<Vehicle*> others;
        for (auto& car : GameController::AllCars()) {
            if (car.Get() != GameController::PlayerCar()) others.push_back(car.Get());
        }
        return others;
    }
};

TEST_F(RaceRulesTest, AfterThePlayerFinishesTheRestAreFinishedByForceInTheirRunningOrder) {
    ASSERT_TRUE(LoadHandSetRace());
    GameController::RaceEntity->waitAfterPlayerFinish = 1;
    int notifications = 0;
    auto heard = GameController::Instance->OnEndGameAction.Connect([&] { ++notifications; });
    StepSeconds(3.1f);
    ASSERT_TRUE(GameController::RaceIsStarted());
    Vehicle* player = GameController::PlayerCar();
    std::vector<Vehicle*> others = Others();
    others[0]->FindComponent<PositioningCar>()->SetProgressDistance(50);
    others[1]->FindComponent<PositioningCar>()->SetProgressDistance(80);
    player->FindComponent<PositioningCar>()->SetProgressDistance(161);  // the square is 160 long
    int money = PlayerProfile::Money();
    StepFrames(2);
    EXPECT_TRUE(player->FindComponent<PositioningCar>()->IsFinished());
    EXPECT_FALSE(GameController::RaceIsEnded());
    StepSeconds(1.1f);
    ASSERT_TRUE(GameController::RaceIsEnded());
    EXPECT_EQ(notifications, 1);
    const auto& results = GameController::RaceEntity->Results();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].car.Get(), player);
    EXPECT_FALSE(results[0].forced);
    EXPECT_EQ(results[1].car.Get(), others[1]);
    EXPECT_TRUE(results[1].forced);
    EXPECT_TRUE(others[1]->FindComponent<PositioningCar>()->IsForceFinished());
    EXPECT_EQ(results[2].car.Get(), others[0]);
    EXPECT_EQ(PlayerProfile::Money(), money + 1000);
}

// An idle, stuck or lost player still gets a result: once every other car has finished the
// player has a while more, then does not finish and is paid as last, whatever its progress.
TEST_F(RaceRulesTest, OnceTheOthersHaveFinishedThePlayerHasAWhileThenIsDnfPaidAsLast) {
    ASSERT_TRUE(LoadHandSetRace());
    GameController::RaceEntity->waitForPlayerAfterRest = 2;
    StepSeconds(3.1f);
    Vehicle* player = GameController::PlayerCar();
    std::vector<Vehicle*> others = Others();
    // The player is ahead of the second rival when the first finishes: the clock waits for all.
    player->FindComponent<PositioningCar>()->SetProgressDistance(100);
    others[0]->FindComponent<PositioningCar>()->SetProgressDistance(161);
    others[1]->FindComponent<PositioningCar>()->SetProgressDistance(40);
    StepSeconds(3);
    EXPECT_FALSE(GameController::RaceIsEnded());
    others[1]->FindComponent<PositioningCar>()->SetProgressDistance(161);
    int money = PlayerProfile::Money();
    StepSeconds(1.9f);
    EXPECT_FALSE(GameController::RaceIsEnded());
    StepSeconds(0.2f);
    ASSERT_TRUE(GameController::RaceIsEnded());
    const auto& results = GameController::RaceEntity->Results();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2].car.Get(), player);
    EXPECT_TRUE(results[2].forced);
    EXPECT_EQ(results[2].prize, GameController::RaceEntity->PrizeFor(3));
    EXPECT_EQ(PlayerProfile::Money(), money + GameController::RaceEntity->PrizeFor(3));
}

TEST_F(RaceRulesTest, ADriftRegimeGetsTheDriftRulesWhichScoreSlidingCars) {
    SmallRaceParams(0, true);
    ASSERT_TRUE(world.OpenSceneFromJson("Small", SmallRaceScene(2)));
    StepFrames(2);
    ASSERT_NE(GameController::RaceEntity, nullptr);
    EXPECT_TRUE(GameController::RaceEntity->IsDrift());
    StepSeconds(3.1f);
    Vehicle* car = GameController::PlayerCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(GameController::RaceEntity->ScoreOf(0), 0);
    // Sliding sideways at speed: heading +z, moving along +x.
    for (int i = 0; i < 30; ++i) {
        car->RB()->SetVelocity({12, 0, 0});
        StepFrames(1);
    }
    EXPECT_GT(GameController::RaceEntity->ScoreOf(0), 0);
}

TEST(RacePrizeTest, PrizesByPlaceAndHalfTheLastBeyondTheTable) {
    struct NoHost : RaceHost {
        std::vector<Vehicle*> RaceCars() const override { return {}; }
        Vehicle* RacePlayerCar() const override { return nullptr; }
        bool IsRaceStarted() const override { return false; }
        bool IsRaceEnded() const override { return false; }
        int RaceLapsCount() const override { return 1; }
        BaseRaceEntity* RaceRules() const override { return nullptr; }
        void RaiseEndGame() override {}
        void RaiseRatingOfPlayersChanged() override {}
    } host;
    // The rules need a host to be built, but the prizes depend on the place alone, so an empty one
    // will do.
    RaceEntity rules(host);
    EXPECT_EQ(rules.PrizeFor(1), 1000);
    EXPECT_EQ(rules.PrizeFor(4), 100);
    // Places count from one and the table ends at the fourth: sixth gets half of the last prize,
    // 100 / 2 = 50, and 0 is no place and pays nothing.
    EXPECT_EQ(rules.PrizeFor(6), 50);
    EXPECT_EQ(rules.PrizeFor(0), 0);
}

}  // namespace
}  // namespace bt::test
