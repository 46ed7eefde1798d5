/*
 * Start finds the car among the parents, or logs an error and destroys the object when there is
 * none; Update then turns the object to the car's flattened forward direction.
 */
#include "racekit/ProjectorStabilizationTransform.h"

#include "platform/racing/RaceMath.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

[[maybe_unused]] const bool kProjectorStabilizationTransformRegistered =
    Reflect<ProjectorStabilizationTransform>("ProjectorStabilizationTransform").Register();

void ProjectorStabilizationTransform::Start() {
    Car.Reset(FindComponentInParent<Vehicle>());
    if (!Car) {
        Log::Error("ProjectorStabilizationTransform: no car (Vehicle) found in the parents of '" +
                   sceneObject().Path() + "'");
        world().Destroy(&sceneObject());
    }
}

void ProjectorStabilizationTransform::Update() {
    Vehicle* car = Car.Get();
    if (!car) return;
    Vector3 f = car->transform().forward();
    // Dropping the height keeps the heading: a forward of (0, 0.6, 0.8) becomes (0, 0, 0.8).
    f.y = 0;
    // A car pointing straight up or down leaves almost no horizontal part to take a heading from,
    // so the rotation is not set in that frame.
    if (glm::length(f) < 1e-5f) return;
    transform().SetRotation(RaceMath::LookRotation(f, {0, 1, 0}));
}

}  // namespace bt
