#pragma once
// The race display's place and lap of the player's car: "2/4" (place of all cars) and "1/2"
// (the lap being driven of the race's laps; the last lap stays shown once finished).

#include "platform/runtime/Component.h"
#include "platform/runtime/KeptComponent.h"
#include "platform/runtime/Ref.h"

namespace bt {

class PositioningCar;
class Text;

class RacePositionUI : public Component {
  public:
    RacePositionUI() = default;
    RacePositionUI(const RacePositionUI& other)
        : Component(other), PositionText(other.PositionText), LapText(other.LapText) {}

    // --- scene-file fields
    Ref<Text> PositionText;
    Ref<Text> LapText;

    void Update() override;

  private:
    int shownPlace_ = -2, shownCars_ = -1, shownLap_ = -1, shownLaps_ = -1;
    KeptComponent<PositioningCar> tracker_;  // the player car's, asked for every frame
};

}  // namespace bt
