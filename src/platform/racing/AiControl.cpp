/*
 * Connects the AI driver to the component lifecycle: tuning is loaded once at start, then each
 * fixed step drives the car.
 */
#include "platform/racing/AiControl.h"

#include "platform/racing/Vehicle.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kAiControlRegistered = Reflect<AiControl>("AiControl").Register();

void AiControl::Start() {
    // Without regime settings the driver keeps its existing tuning.
    if (auto regime = WorldLoading::RegimeSettingsInForce())
        driver_.Configure(regime->GetAiConfig());
}

void AiControl::FixedUpdate() {
    if (Vehicle* car = car_.Of(gameObject())) driver_.Drive(*car, Time::fixedDeltaTime());
}

}  // namespace bt
