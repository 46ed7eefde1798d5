/*
 * Works once per enable: it fills in unset references, turns the three fitted levels into
 * fractions, then writes the blended values to the vehicle's configuration and the rigid body.
 * Nothing here listens for changes, so a part fitted or an extra boost stored while the component
 * stays enabled has no effect on the car until the next enable.
 */
#include "match/AdjustCarConfiguration.h"

#include <algorithm>

#include "loadout/IdleCarConfigureController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "racekit/GameController.h"

namespace bt {

[[maybe_unused]] const bool kAdjustCarConfigurationPlayerOnly =
    GameController::MarkPlayerOnlyPart(typeid(AdjustCarConfiguration));

[[maybe_unused]] const bool kAdjustCarConfigurationRegistered =
    Reflect<AdjustCarConfiguration>("AdjustCarConfiguration")
        .Field("myVehicle", &AdjustCarConfiguration::myVehicle)
        .Field("carConfigureController", &AdjustCarConfiguration::carConfigureController)
        .Field("myRb", &AdjustCarConfiguration::myRb)
        .Field("minSteerAngle", &AdjustCarConfiguration::minSteerAngle)
        .Field("maxSteerAngle", &AdjustCarConfiguration::maxSteerAngle)
        .Field("minRpm", &AdjustCarConfiguration::minRpm)
        .Field("maxMinRpm", &AdjustCarConfiguration::maxMinRpm)
        .Field("minWeight", &AdjustCarConfiguration::minWeight)
        .Field("maxWeight", &AdjustCarConfiguration::maxWeight)
        .Register();

float AdjustCarConfiguration::ExtraBoostRpm() {
    return kExtraBoostRpm.Get();
}
void AdjustCarConfiguration::SetExtraBoostRpm(float value) {
    kExtraBoostRpm.Set(value);
}

// An empty slot's -1 is clamped to 0, the same result as level 0. Level 5 in a list of 10 gives
// 0.5. The count test avoids dividing by an empty list.
float AdjustCarConfiguration::Fraction(int fittedIndex, int count) {
    if (count <= 0) return 0;
    return std::clamp(static_cast<float>(fittedIndex) / static_cast<float>(count), 0.0f, 1.0f);
}

void AdjustCarConfiguration::OnEnable() {
    // References set in the scene win; the lookups only fill the gaps.
    if (!myVehicle) myVehicle.Reset(FindComponent<Vehicle>());
    if (!myRb) myRb.Reset(FindComponent<Rigidbody>());
    if (!carConfigureController) {
        carConfigureController.Reset(world().FindFirst<IdleCarConfigureController>(true));
    }
    // These zeros stand when no loadout is found, leaving the car at its minimum values.
    float tCap = 0, tDumbBell = 0, tTreadMill = 0;
    if (IdleCarConfigureController* loadout = carConfigureController.Get()) {
        tCap = Fraction(loadout->CapPartToIndex(), static_cast<int>(loadout->allCaps.size()));
        tDumbBell = Fraction(loadout->DumbBellsPartToIndex(),
                             static_cast<int>(loadout->allDumbBells.size()));
        tTreadMill = Fraction(loadout->TreadMillsPartToIndex(),
                              static_cast<int>(loadout->allTreadMills.size()));
    }
    if (Vehicle* car = myVehicle.Get()) {
        CarConfig& config = car->GetCarConfig();
        config.MaxSteerAngle = minSteerAngle + (maxSteerAngle - minSteerAngle) * tDumbBell;
        // The extra is added after the blend, so the result can exceed maxMinRpm: with the
        // defaults, t = 0.5 and an extra of 300 give 5500 + 1000 + 300 = 6800. The field is
        // assigned, not increased, so enabling again does not stack the extra.
        config.MaxRPM = minRpm + (maxMinRpm - minRpm) * tTreadMill + ExtraBoostRpm();
    }
    if (Rigidbody* body = myRb.Get()) body->mass = minWeight + (maxWeight - minWeight) * tCap;
}

}  // namespace bt
