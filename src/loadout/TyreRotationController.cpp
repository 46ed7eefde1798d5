/*
 * Applies one blended angle per frame to the direct children of this transform, in child order.
 */
#include "loadout/TyreRotationController.h"

#include "economy/ClickPerSecond.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

void TyreRotationController::Update() {
    // With the defaults, intensity 0.5 gives 2 + 18 * 0.5 = 11 degrees.
    float degrees = minRotationSpeed + (maxRotationSpeed - minRotationSpeed) *
                                           ClickPerSecond::TapsPerSecondRangeForCar;
    const auto& wheels = transform().children();
    // Fewer than four children end the loop early. An empty entry is skipped but still uses up one
    // of the four places.
    for (size_t i = 0; i < wheels.size() && i < static_cast<size_t>(kWheels); ++i) {
        if (wheels[i]) wheels[i]->Rotate(Vector3(degrees, 0, 0));
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<TyreRotationController>("TyreRotationController")
        .Field("minRotationSpeed", &TyreRotationController::minRotationSpeed)
        .Field("maxRotationSpeed", &TyreRotationController::maxRotationSpeed)
        .Register();
}  // namespace

}  // namespace bt
