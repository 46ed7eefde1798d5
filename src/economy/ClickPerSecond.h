#pragma once
// The tap meter: measures the tap rate and publishes three smoothed intensities.

#include "platform/runtime/Component.h"

namespace bt {

class ClickPerSecond : public Component {
public:
    static inline Ref<ClickPerSecond> Instance;  // set when the object is created

    // --- the three intensities, 0..1
    static inline float TapsPerSecondRange = 0;                // income
    static inline float TapsPerSecondRangeForCar = 0;          // character motion
    static inline float TapsPerSecondRangeForEnvironment = 0;  // scenery, camera, income text

    // --- editor
    float tapsPerSecondRangeChangeSpeed = 1;  // largest change of the income intensity per second

    void Awake() override;
};

}  // namespace bt
