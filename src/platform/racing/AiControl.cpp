/*
 * Connects one car to its AiDriver: tuning and a drawn skill are handed over at start, then every
 * fixed step passes on the finished state before the driver sets the car's input.
 */
#include "platform/racing/AiControl.h"

#include "platform/racing/PositioningCar.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kAiControlRegistered = Reflect<AiControl>("AiControl").Register();

void AiControl::Start() {
    if (auto regime = WorldLoading::RegimeSettingsInForce())
        driver_.Configure(regime->GetAiConfig());
    driver_.SetSkill(AiSkill::Draw());  // each rival its own, from the race's seed
}

void AiControl::FixedUpdate() {
    Vehicle* car = car_.Of(sceneObject());
    if (!car) return;
    PositioningCar* tracker = tracker_.Of(sceneObject());
    // A car without a tracker counts as still racing.
    driver_.SetFinished(tracker && tracker->IsFinished());
    driver_.Drive(*car, Time::stepSeconds());
}

}  // namespace bt
