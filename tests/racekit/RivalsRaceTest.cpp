// Rivals that race: whole races on both tracks over ten seeds, the player's car driven through
// the console as a player drives it (held keys, the stick, or the kit's autopilot), and the
// targets measured over each track's ten races.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/GameSession.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/racing/PositioningCar.h"
#include "platform/racing/RaceMath.h"
#include "platform/racing/Settings.h"
#include "platform/racing/UserControl.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WaypointCircuit.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "racekit/GameController.h"
#include "racekit/PositioningSystem.h"
#include "support/TestGameOptions.h"

namespace bt::test {
namespace {

enum class Driver { Idle, Autopilot, Clean, ThrottleOnly };

const char* NameOf(Driver d) {
    switch (d) {
        case Driver::Idle:
            return "idle";
        case Driver::Autopilot:
            return "autopilot";
        case Driver::Clean:
            return "clean";
        case Driver::ThrottleOnly:
            return "throttle-only";
    }
    return "?";
}

struct RaceOutcome {
    int playerPlace = 0;  // 1-based
    bool playerDnf = false;
    bool aiOrderIsGridOrder = false;
    float playerTopSpeedKmh = 0;
    float longestOut = 0;  // seconds the player's car was out of the world at a stretch
    float widest = 0;      // metres off the route's centre line at most, before the finish
    float raceTime = 0;
};

using RaceMath::SignedAngle;

class RivalsRaceTest : public ::testing::Test {
  protected:
    RivalsRaceTest() { Log::SetStderrEnabled(false); }
    ~RivalsRaceTest() override {
        UserControl::SetAutopilot(false);
        WorldLoading::ClearLoadingParams();
        Log::SetStderrEnabled(true);
    }

    void Line(Console& console, const std::string& line) {
        std::string error;
        ASSERT_TRUE(console.RunLine(line, error)) << line << ": " << error;
    }

    // The stick of a careful driver: along the route's centre, off the throttle before bends
    // and until out of them.
    static constexpr float kTop = 42;     // m/s
    static constexpr float kGrip = 11;    // m/s^2 sideways it takes a bend with
    static constexpr float kBraking = 8;  // m/s^2 it brakes at before one

    void CleanDriving(Console& console, Vehicle& car) {
        WaypointCircuit* route = WaypointCircuit::Positioning();
        Vector3 position = car.transform().position();
        float speed = car.CurrentSpeed();
        float d = route->GetClosestDistance(position);
        Vector3 aim = route->GetRoutePosition(d + 6 + speed * 0.35f);
        float angle = SignedAngle(car.transform().forward(), aim - position);
        float steer = std::clamp(angle / 20, -1.0f, 1.0f);
        // Each bend ahead at the speed its radius allows, braked for over the way there; and
        // the one it is in until it is out of it.
        float wanted = kTop;
        for (float s = -10; s <= 80; s += 5) {
            Vector3 before = route->GetRoutePoint(d + s - 5).direction;
            Vector3 after = route->GetRoutePoint(d + s + 5).direction;
            float turn = glm::radians(std::abs(SignedAngle(before, after)));
            if (turn < 1e-3f) continue;
            float corner = std::sqrt(kGrip * 10 / turn);
            wanted =
                std::min(wanted, std::sqrt(corner * corner + 2 * kBraking * std::max(0.0f, s)));
        }
        wanted *= 3.6f;  // km/h
        float kmh = speed * 3.6f;
        float throttle = kmh < wanted ? 1.0f : (kmh > wanted + 8 ? -0.6f : 0.0f);
        Line(console, fmt::format("axis Horizontal {:.3f}", steer));
        Line(console, fmt::format("axis Vertical {:.3f}", throttle));
    }

    RaceOutcome Race(size_t trackIndex, unsigned seed, Driver driver) {
        GameSession session(TestGameOptions(seed));
        Console console(session);
        RaceOutcome out;
        UserControl::SetAutopilot(driver == Driver::Autopilot);

        GameSettings& game = Settings::Instance().GetGameSettings();
        const TrackPreset& track = game.Tracks.at(trackIndex);
        auto regime = game.FindRegime(track.RegimeName);
        auto car = regime->AvailableCars().front();
        WorldLoading::SetLoadingParams(car, car->ColorAt(0), track, regime, 3);
        LoadingScreen::LoadTrack(track.SceneName, regime->RegimeSceneName());
        for (int i = 0; i < 600 && !GameController::RaceIsStarted(); ++i) Line(console, "frames 1");
        EXPECT_TRUE(GameController::RaceIsStarted());
        if (driver == Driver::ThrottleOnly) Line(console, "key-down Up");
        WaypointCircuit* route = WaypointCircuit::Positioning();
        EXPECT_NE(route, nullptr);
        if (!route) return out;
        const int limit = static_cast<int>(400 / console.FrameTime());
        float outFor = 0;
        for (int frame = 0; frame < limit && !GameController::RaceIsEnded(); ++frame) {
            Vehicle* player = GameController::PlayerCar();
            if (!player) break;
            if (driver == Driver::Clean) CleanDriving(console, *player);
            Line(console, "frames 1");
            out.playerTopSpeedKmh = std::max(out.playerTopSpeedKmh, player->SpeedInHour());
            Vector3 at = player->transform().position();
            Vector3 centre = route->GetRoutePosition(route->GetClosestDistance(at));
            // Out of the world (beyond the barriers or below the road): back within a second.
            float off = std::hypot(at.x - centre.x, at.z - centre.z);
            bool gone = off > route->offTrackDistance || at.y < centre.y - 2;
            outFor = gone ? outFor + console.FrameTime() : 0;
            out.longestOut = std::max(out.longestOut, outFor);
            auto* tracker = player->FindComponent<PositioningCar>();
            if (tracker && !tracker->IsFinished())
                out.widest = std::max(out.widest, std::hypot(at.x - centre.x, at.z - centre.z));
        }
        EXPECT_TRUE(GameController::RaceIsEnded()) << NameOf(driver) << " seed " << seed;
        BaseRaceEntity* rules = GameController::RaceEntity.get();
        if (!rules || !rules->IsEnded()) return out;
        out.raceTime = rules->RaceTime();
        std::vector<int> aiGrid;
        for (const RaceResult& r : rules->Results()) {
            if (r.isPlayer) {
                out.playerPlace = r.position;
                out.playerDnf = r.forced;
            } else {
                aiGrid.push_back(r.gridIndex);
            }
        }
        out.aiOrderIsGridOrder = std::is_sorted(aiGrid.begin(), aiGrid.end());
        return out;
    }
};

TEST_F(RivalsRaceTest, OverTenSeedsPerTrackTheRaceIsDecidedByTheDriving) {
    const size_t tracks = Settings::Instance().GetGameSettings().Tracks.size();
    for (size_t track = 0; track < tracks; ++track) {
        int wins[4] = {0, 0, 0, 0};
        int idleLastOrDnf = 0, aiReordered = 0;
        float idleTopSpeed = 0, cleanWidest = 0, longestOut = 0;
        std::string races;  // every race, for the message when a target is missed
        for (unsigned seed = 1; seed <= 10; ++seed) {
            for (Driver driver :
                 {Driver::Idle, Driver::Autopilot, Driver::Clean, Driver::ThrottleOnly}) {
                RaceOutcome r = Race(track, seed, driver);
                if (r.playerPlace == 1 && !r.playerDnf) ++wins[static_cast<int>(driver)];
                // The barriers stand 9 m out: the clean driver keeps well inside them.
                if (driver == Driver::Clean) cleanWidest = std::max(cleanWidest, r.widest);
                longestOut = std::max(longestOut, r.longestOut);
                races += fmt::format("seed {} {}: place {}{} after {:.1f} s, top {:.0f} km/h{}\n",
                                     seed, NameOf(driver), r.playerPlace, r.playerDnf ? " dnf" : "",
                                     r.raceTime, r.playerTopSpeedKmh,
                                     r.aiOrderIsGridOrder ? ", rivals in grid order" : "");
                // Where every car races: the rivals' order is theirs, not the grid's.
                if (driver == Driver::Autopilot && !r.aiOrderIsGridOrder) ++aiReordered;
                if (driver == Driver::Idle) {
                    if (r.playerPlace == 4 || r.playerDnf) ++idleLastOrDnf;
                    idleTopSpeed = std::max(idleTopSpeed, r.playerTopSpeedKmh);
                }
            }
        }
        SCOPED_TRACE(fmt::format("track {}:\n{}", track, races));
        EXPECT_LE(longestOut, 1.0f) << "a car out of the world was not put back within a second";
        EXPECT_EQ(idleLastOrDnf, 10);
        EXPECT_LE(idleTopSpeed, 5.0f) << "an AI car pushed the idle player's car";
        EXPECT_GE(aiReordered, 5);
        EXPECT_GE(wins[static_cast<int>(Driver::Autopilot)], 2);
        EXPECT_LE(wins[static_cast<int>(Driver::Autopilot)], 7);
        EXPECT_GE(wins[static_cast<int>(Driver::Clean)], 8);
        EXPECT_LT(cleanWidest, 7.5f) << "the clean driver touched a barrier";
        EXPECT_LE(wins[static_cast<int>(Driver::ThrottleOnly)], 2);
    }
}

}  // namespace
}  // namespace bt::test
