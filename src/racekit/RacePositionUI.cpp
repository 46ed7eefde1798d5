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
    const int laps = std::max(1, PositioningSystem::LapsCount());
    PositioningSystem* ranking = PositioningSystem::Instance.Get();
    // Before the ranking starts every car stands at the start: the grid place is no rank yet.
    const int place = ranking && ranking->isStarted ? PositioningSystem::GetCarPos(player) : -1;
    if (Text* t = PositionText.Get()) {
        t->SetText(place < 0 ? fmt::format("-/{}", cars) : fmt::format("{}/{}", place + 1, cars));
    }
    if (Text* t = LapText.Get()) {
        const PositioningCar* tracker = player->GetComponent<PositioningCar>();
        const int done = tracker ? tracker->LapsDone(laps) : 0;
        t->SetText(fmt::format("{}/{}", std::min(done + 1, laps), laps));
    }
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<RacePositionUI>("RacePositionUI")
                                              .Field("PositionText", &RacePositionUI::PositionText)
                                              .Field("LapText", &RacePositionUI::LapText)
                                              .Register();
}  // namespace

}  // namespace bt
