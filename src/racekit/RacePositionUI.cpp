/*
 * Each frame works out the player's place and lap from GameController, the ranking and the car's
 * tracker, and writes them to two labels. The four numbers last written are remembered, and the
 * labels are touched only when one of them differs. With no player car the labels keep their last
 * text.
 */
#include "racekit/RacePositionUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/racing/PositioningCar.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "racekit/GameController.h"
#include "racekit/PositioningSystem.h"

namespace bt {

void RacePositionUI::Update() {
    Vehicle* player = GameController::PlayerCar();
    if (!player) return;
    const int cars = static_cast<int>(GameController::AllCars().size());
    // A lap count below 1 is raised to 1, so the lap never reads "0/0".
    const int laps = std::max(1, PositioningSystem::LapsCount());
    PositioningSystem* ranking = PositioningSystem::Instance.Get();
    const PositioningCar* tracker = tracker_.Of(player->sceneObject());
    // Before the ranking starts every car stands at the start: the grid place is no rank yet.
    const int place = ranking && ranking->isStarted ? PositioningSystem::GetCarPos(tracker) : -1;
    // LapsDone counts finished laps, so the lap being driven is one more, capped at the total: in
    // a race of 2 laps, 0 done shows 1, 1 done shows 2, and 2 done still shows 2.
    const int lap = std::min((tracker ? tracker->LapsDone(laps) : 0) + 1, laps);
    // The texts change a few times a race: write them only then.
    if (place == shownPlace_ && cars == shownCars_ && lap == shownLap_ && laps == shownLaps_)
        return;
    // shownPlace_ starts at -2, which no place can equal, so the first pass writes the labels even
    // while the place is still -1.
    shownPlace_ = place;
    shownCars_ = cars;
    shownLap_ = lap;
    shownLaps_ = laps;
    if (Text* t = PositionText.Get()) {
        t->SetText(place < 0 ? fmt::format("-/{}", cars) : fmt::format("{}/{}", place + 1, cars));
    }
    if (Text* t = LapText.Get()) t->SetText(fmt::format("{}/{}", lap, laps));
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<RacePositionUI>("RacePositionUI")
                                              .Field("PositionText", &RacePositionUI::PositionText)
                                              .Field("LapText", &RacePositionUI::LapText)
                                              .Register();
}  // namespace

}  // namespace bt
