/*
 * Builds the input for a small race without the real scenes or settings. SmallRaceScene assembles
 * scene JSON in which objects refer to each other by id, and SmallRaceParams sets loading
 * parameters that name the same car template and scene. The two must agree on the names CarT and
 * Small, which tests pass to the scene load. Tests may call them in either order, but both before
 * the first step.
 */
#include "racekit/RaceFixture.h"

#include <fmt/format.h>

namespace bt::test {

std::string SmallRaceScene(int places, const std::string& sceneCars) {
    std::string objects;
    // The box is 1 thick around y = -0.5, so its top lies at y = 0, just under the grid places at
    // 0.05.
    objects += R"({"id": 1, "name": "Ground", "position": [0, -0.5, 0],
                   "components": [{"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},)";
    objects +=
        R"({"id": 2, "name": "Route", "components": [{"type": "WaypointCircuit", "fields": {}}]},
                  {"id": 3, "name": "W0", "parent": 2, "position": [20, 0, -20]},
                  {"id": 4, "name": "W1", "parent": 2, "position": [20, 0, 20]},
                  {"id": 5, "name": "W2", "parent": 2, "position": [-20, 0, 20]},
                  {"id": 6, "name": "W3", "parent": 2, "position": [-20, 0, -20]},)";
    objects += R"({"id": 7, "name": "Ranking", "components": [{"type": "PositioningSystem",
                   "fields": {"m_PositioningAndAiPath": 2, "m_PathForVisual": 2}}]},)";
    // The wheels are given by id, so the four children below must keep ids 9 to 12.
    objects += R"({"id": 8, "name": "CarT", "template": true, "components": [
                   {"type": "Rigidbody", "fields": {"mass": 1000, "centerOfMass": [0, 0.45, 0]}},
                   {"type": "BoxCollider", "fields": {"center": [0, 0.85, 0], "size": [1.8, 0.6, 4]}},
                   {"type": "Vehicle", "fields": {"wheels": [9, 10, 11, 12]}}]},
                  {"id": 9, "name": "FL", "parent": 8, "position": [-0.9, 0.38, 1.3]},
                  {"id": 10, "name": "FR", "parent": 8, "position": [0.9, 0.38, 1.3]},
                  {"id": 11, "name": "RL", "parent": 8, "position": [-0.9, 0.38, -1.3]},
                  {"id": 12, "name": "RR", "parent": 8, "position": [0.9, 0.38, -1.3]},)";
    objects += R"({"id": 13, "name": "Countdown", "template": true},)";
    std::string grid;
    // Three places get ids 100 to 102 at x = 20, 17 and 14, and grid becomes "100, 101, 102".
    // Doubled braces are literal braces to fmt.
    for (int i = 0; i < places; ++i) {
        objects += fmt::format(R"({{"id": {}, "name": "Place{}", "position": [{}, 0.05, -30]}},)",
                               100 + i, i, 20 - 3 * i);
        grid += (i ? ", " : "") + std::to_string(100 + i);
    }
    // Added text must end in a comma or be empty; the controller comes last and closes the list
    // without one.
    objects += sceneCars;
    objects += fmt::format(
        R"({{"id": 14, "name": "GameController", "components": [{{"type": "GameController",
                   "fields": {{"CountdownObject": 13, "CarPositions": [{}], "m_PositioningSystem": 7,
                               "RegimeForDebug": ""}}}}]}})",
        grid);
    return "{\"objects\": [" + objects + "]}";
}

void SmallRaceParams(int ai, bool drift) {
    auto car = std::make_shared<CarPreset>();
    car->CarName = "T";
    car->CarTemplate = "CarT";
    // Kept alive for the test's length by the regime's owner below.
    static std::shared_ptr<CarPreset> keep;
    static std::shared_ptr<RegimeSettings> regime;
    // Each call replaces the car and regime held from the call before.
    keep = car;
    regime = drift ? std::make_shared<DriftRegimeSettings>() : std::make_shared<RegimeSettings>();
    regime->AddAvailableCar(car);
    TrackPreset track;
    track.TrackName = "Small";
    track.SceneName = "Small";  // the scene the tests load the race in
    track.LapsCount = 1;
    WorldLoading::SetLoadingParams(car, CarColorPreset{false}, track, regime, ai);
}

}  // namespace bt::test
