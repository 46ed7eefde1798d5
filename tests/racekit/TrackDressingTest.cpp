// The dressed tracks: with kerbs, barriers, trees and the arch in place the autopilot still
// drives every car round every lap of both tracks, the barriers keep every car inside them,
// and the wheels of a moving car turn.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/PositioningCar.h"
#include "platform/racing/Vehicle.h"
#include "racekit/RaceFixture.h"

namespace bt::test {
namespace {

constexpr float kBarrierAt = 9;  // metres from the centre line, as the track files place them

class TrackDressingTest : public RaceTest, public ::testing::WithParamInterface<size_t> {
  protected:
    // Distance of a point from the route's centre line (its waypoints, joined up).
    float OffRoute(Vector3 p) const {
        std::vector<Vector3> points;
        for (const auto& o : world.objects()) {
            if (o->name.rfind("Waypoint", 0) == 0 && o->liveInTree())
                points.push_back(o->transform().position());
        }
        float best = 1e9f;
        for (size_t i = 0; i < points.size(); ++i) {
            Vector3 a = points[i], b = points[(i + 1) % points.size()];
            a.y = b.y = p.y = 0;
            Vector3 ab = b - a;
            float t =
                std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.0f, 1.0f);
            best = std::min(best, glm::length(p - (a + ab * t)));
        }
        return best;
    }
};

TEST_P(TrackDressingTest, TheAutopilotFinishesEveryLapInsideTheBarriers) {
    UserControl::SetAutopilot(true);
    EnterQuickRace(3, GetParam());
    int walls = 0;
    for (const auto& o : world.objects()) {
        if (o->name.rfind("Barrier", 0) == 0 && o->FindComponent<BoxCollider>()) ++walls;
    }
    EXPECT_GT(walls, 20) << "the track has no barriers";
    const int laps = PositioningSystem::LapsCount();
    float worst = 0;
    for (float t = 0; t < 200 && !GameController::RaceIsEnded(); t += 0.25f) {
        StepSeconds(0.25f);
        for (auto& car : GameController::AllCars())
            worst = std::max(worst, OffRoute(car->transform().position()));
    }
    ASSERT_TRUE(GameController::RaceIsEnded()) << "the race did not end within 200 s";
    for (auto& car : GameController::AllCars()) {
        PositioningCar* t = car->FindComponent<PositioningCar>();
        EXPECT_EQ(t->LapsDone(laps), laps);
        EXPECT_FALSE(t->IsForceFinished()) << car->carName << " was finished by force";
    }
    EXPECT_LT(worst, kBarrierAt) << "a car left the track through the barriers";
}

TEST_P(TrackDressingTest, ACarThrownSidewaysStopsAtTheBarrier) {
    EnterQuickRace(0, GetParam());
    StepSeconds(3.2f);
    Vehicle* car = GameController::PlayerCar();
    ASSERT_NE(car, nullptr);
    Vector3 right = car->transform().right();
    car->RB()->SetVelocity(right * 25.0f);  // 90 km/h straight at the wall
    StepSeconds(2);
    EXPECT_LT(OffRoute(car->transform().position()), kBarrierAt);
}

TEST_P(TrackDressingTest, TheWheelsOfAMovingCarTurn) {
    UserControl::SetAutopilot(true);
    EnterQuickRace(0, GetParam());
    StepSeconds(5);
    Vehicle* car = GameController::PlayerCar();
    ASSERT_GT(car->SpeedInHour(), 10);
    ASSERT_EQ(car->wheels.size(), 4u);
    SceneObject* rear = car->wheels[2].Get();
    ASSERT_NE(rear, nullptr);
    ASSERT_GT(rear->transform().childCount(), 0) << "no spokes to see the turning by";
    Quaternion before = rear->transform().localRotation;
    StepFrames(3);
    EXPECT_LT(std::abs(glm::dot(before, rear->transform().localRotation)), 0.99999f)
        << "the wheel stands still";
}

INSTANTIATE_TEST_SUITE_P(Tracks, TrackDressingTest, ::testing::Values(0u, 1u),
                         [](const auto& info) {
                             return info.param == 0 ? std::string("Track1") : std::string("Track2");
                         });

}  // namespace
}  // namespace bt::test
