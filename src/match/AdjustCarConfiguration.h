#pragma once
// The race car's handling follows the character's loadout, each time it is enabled: the
// dumbbell sets the steering limit, the treadmill the maximum engine revolutions (plus the
// persisted "ExtraBoostRpm"), the cap the car's mass. t = clamp(fitted level / list length, 0, 1)
// per kind, 0 when nothing is fitted.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/store/SavedValue.h"

namespace bt {

class IdleCarConfigureController;
class Rigidbody;
class Vehicle;

class AdjustCarConfiguration : public Component {
  public:
    // --- scene-file fields
    Ref<Vehicle> myVehicle;
    Ref<IdleCarConfigureController> carConfigureController;  // unset: the first in the scenes
    Ref<Rigidbody> myRb;
    float minSteerAngle = 20, maxSteerAngle = 35;
    float minRpm = 5500, maxMinRpm = 7500;
    float minWeight = 1000, maxWeight = 1400;

    // --- persisted
    static constexpr SavedFloat kExtraBoostRpm{"ExtraBoostRpm", 0};  // added to the engine
    [[nodiscard]] static float ExtraBoostRpm();
    static void SetExtraBoostRpm(float value);

    // t of a fitted level in a list of `count` levels.
    [[nodiscard]] static float Fraction(int fittedIndex, int count);

    void OnEnable() override;
};

}  // namespace bt
