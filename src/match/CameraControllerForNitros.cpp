/*
 * Turns the static Range into the camera's field of view once per frame, so the nitro routine
 * needs no reference to this component.
 */
#include "match/CameraControllerForNitros.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kCameraControllerForNitrosRegistered =
    Reflect<CameraControllerForNitros>("CameraControllerForNitros")
        .Field("mainCamera", &CameraControllerForNitros::mainCamera)
        .Field("fovRange", &CameraControllerForNitros::fovRange)
        .Register();

void CameraControllerForNitros::Start() {
    // Range is static and outlives the scene, so a value left by a nitro that was cut short would
    // otherwise keep the next view wide.
    Range = 0;
}

void CameraControllerForNitros::Update() {
    if (Camera* camera = mainCamera.Get()) {
        camera->fieldOfView =
            fovRange.x + (fovRange.y - fovRange.x) * std::clamp(Range, 0.0f, 1.0f);
    }
}

}  // namespace bt
