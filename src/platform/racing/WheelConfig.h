#pragma once
// The set-up of the wheels of one axle, as a regime gives it to every car.

#include "platform/runtime/FieldCodec.h"

namespace bt {

struct WheelConfig {
    using IsReflected = void;

    float mass = 20;       // kilograms (kept for the record; the ray-cast wheel has none)
    float radius = 0.35f;  // metres
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;  // metres of travel
    float spring = 35000;             // newtons per metre
    float damper = 4500;              // newton seconds per metre
    float forwardFriction = 1.5f;     // grip factor along the wheel
    float sidewaysFriction = 1.5f;    // grip factor across the wheel

    template <class V>
    static void Reflect(V& v) {
        v("mass", &WheelConfig::mass);
        v("radius", &WheelConfig::radius);
        v("wheelDampingRate", &WheelConfig::wheelDampingRate);
        v("suspensionDistance", &WheelConfig::suspensionDistance);
        v("spring", &WheelConfig::spring);
        v("damper", &WheelConfig::damper);
        v("forwardFriction", &WheelConfig::forwardFriction);
        v("sidewaysFriction", &WheelConfig::sidewaysFriction);
    }
};

}  // namespace bt
