#pragma once
// The race display of one car: speed and gear texts (refreshed every UpdateFrameCount + 1
// frames) and the rev needle turned with the speed every frame. Hidden once the race ends.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Text;

class CarStateUI : public Component {
  public:
    int UpdateFrameCount = 3;
    Ref<Text> SpeedText;
    Ref<Text> CurrentGearText;
    Ref<SceneObject> TahometerArrow;
    float MinArrowAngle = 0;
    float MaxArrowAngle = -315;
    int CurrentFrame = 0;
    int carToCheck = 0;  // index into GameController::AllCars; negative: the player's car
    float divideTheSpeedBy = 1;
    float maxSpeed = 240;

    [[nodiscard]] static std::string FormatSpeed(float speedMs, float divideBy);
    [[nodiscard]] float NeedleAngle(float speedMs) const;

    void Update() override;
};

}  // namespace bt
