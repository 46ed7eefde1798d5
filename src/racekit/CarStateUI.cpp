/*
 * Shows one car's speed and gear as text and its speed as a needle angle. Update picks the car
 * again every frame, from the player or from the list by index, and leaves the display as it was
 * when there is none. The texts wait for a frame counter, while the needle doesn't.
 */
#include "racekit/CarStateUI.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/racing/Vehicle.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "racekit/GameController.h"

namespace bt {

[[maybe_unused]] const bool kCarStateUIRegistered =
    Reflect<CarStateUI>("CarStateUI")
        .Field("UpdateFrameCount", &CarStateUI::UpdateFrameCount)
        .Field("SpeedText", &CarStateUI::SpeedText)
        .Field("CurrentGearText", &CarStateUI::CurrentGearText)
        .Field("TahometerArrow", &CarStateUI::TahometerArrow)
        .Field("MinArrowAngle", &CarStateUI::MinArrowAngle)
        .Field("MaxArrowAngle", &CarStateUI::MaxArrowAngle)
        .Field("CurrentFrame", &CarStateUI::CurrentFrame)
        .Field("carToCheck", &CarStateUI::carToCheck)
        .Field("divideTheSpeedBy", &CarStateUI::divideTheSpeedBy)
        .Field("maxSpeed", &CarStateUI::maxSpeed)
        .Register();

std::string CarStateUI::FormatSpeed(float speedMs, float divideBy) {
    // From metres per second to kilometres per hour: 10 becomes 36 when divideBy is 1.
    double v = static_cast<double>(speedMs) * 3.6 / static_cast<double>(divideBy);
    // "00": at least two digits, no decimals, rounded half away from zero.
    long long r = std::llround(v);
    // The sign is written apart so that it takes none of the two digits: -1 m/s is -3.6, rounds to
    // -4 and reads "-04".
    return r < 0 ? fmt::format("-{:02}", -r) : fmt::format("{:02}", r);
}

float CarStateUI::NeedleAngle(float speedMs) const {
    // With the defaults, 120 km/h is half of maxSpeed and gives -157.5 degrees. Neither divisor
    // may be zero.
    return MinArrowAngle +
           (speedMs * 3.6f / divideTheSpeedBy / maxSpeed) * (MaxArrowAngle - MinArrowAngle);
}

void CarStateUI::Update() {
    if (GameController::RaceIsEnded()) sceneObject().SetLive(false);
    auto& cars = GameController::AllCars();
    Vehicle* car = nullptr;
    if (carToCheck < 0) {
        car = GameController::PlayerCar();  // the race interface shows the player's car
    } else if (carToCheck < static_cast<int>(cars.size())) {
        // An index past the list's end, or an emptied entry, leaves car null.
        car = cars[static_cast<size_t>(carToCheck)].Get();
    }
    if (!car) return;
    float speed = car->CurrentSpeed();
    if (CurrentFrame < UpdateFrameCount) {
        ++CurrentFrame;
    } else {
        if (SpeedText) SpeedText->SetText(FormatSpeed(speed, divideTheSpeedBy));
        if (CurrentGearText) CurrentGearText->SetText(std::to_string(car->CurrentGear()));
        CurrentFrame = 0;
    }
    if (TahometerArrow) {
        TahometerArrow->transform().SetRotation(
            glm::angleAxis(glm::radians(NeedleAngle(speed)), Vector3(0, 0, 1)));
    }
}

}  // namespace bt
