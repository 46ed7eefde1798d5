#pragma once
// What the racing kit needs from the game's race scene controller: the cars, the player's car,
// the race's start and end. The game's controller derives from it and registers itself; the
// kit's cars, drivers and rules reach it through Current().

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Vehicle;
class BaseRaceEntity;

class RaceHost : public Component {
  public:
    // --- the registered host of the current race (null when none is alive)
    [[nodiscard]] static RaceHost* Current();
    static void Register(RaceHost* host);

    // --- what the kit reads
    [[nodiscard]] virtual std::vector<Vehicle*> RaceCars() const = 0;  // start-grid order
    // The same cars into the caller's list, which keeps its room: the reading of every frame.
    virtual void RaceCarsInto(std::vector<Vehicle*>& out) const { out = RaceCars(); }
    [[nodiscard]] virtual Vehicle* RacePlayerCar() const = 0;
    [[nodiscard]] virtual bool IsRaceStarted() const = 0;
    [[nodiscard]] virtual bool IsRaceEnded() const = 0;
    [[nodiscard]] virtual int RaceLapsCount() const = 0;
    [[nodiscard]] virtual BaseRaceEntity* RaceRules() const = 0;  // null before set-up

    // --- what the kit's rules raise
    virtual void RaiseEndGame() = 0;
    virtual void RaiseRatingOfPlayersChanged() = 0;
};

}  // namespace bt
