#pragma once
// One view of the race camera.

#include "platform/runtime/FieldCodec.h"
#include "platform/runtime/Ref.h"

namespace bt {

class SceneObject;

struct CameraPreset {
    using IsReflected = void;

    Ref<SceneObject> CameraHolder;  // active only while this view is
    float SetPositionSpeed = 1;     // follow rate, per second
    float VelocityMultiplier = 0;   // seconds of the car's velocity ahead of it
    bool EnableRotation = false;
    float MinDistanceForRotation = 0.1f;
    float SetRotationSpeed = 1;  // per second

    template <class V>
    static void Reflect(V& v) {
        v("CameraHolder", &CameraPreset::CameraHolder);
        v("SetPositionSpeed", &CameraPreset::SetPositionSpeed);
        v("VelocityMultiplier", &CameraPreset::VelocityMultiplier);
        v("EnableRotation", &CameraPreset::EnableRotation);
        v("MinDistanceForRotation", &CameraPreset::MinDistanceForRotation);
        v("SetRotationSpeed", &CameraPreset::SetRotationSpeed);
    }
};

}  // namespace bt
