/*
 * Finds the car among the parents on the first Update, then writes the start speed of two particle
 * systems each frame from the car's absolute speed, so reversing stretches the flame too.
 */
#include "racekit/NitroFlame.h"

#include <cmath>

#include "platform/racing/Vehicle.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/ParticleSystem.h"

namespace bt {

void NitroFlame::Update() {
    // looked_ is set even when the search finds nothing, so it is not repeated; without a car the
    // base speeds apply.
    if (!looked_) {
        vehicle_ = sceneObject().FindComponentInParent<Vehicle>();
        looked_ = true;
    }
    const Vehicle* car = vehicle_.Get();
    const float extra = car ? stretch * std::abs(car->CurrentSpeed()) : 0;
    if (ParticleSystem* p = plume.Get()) p->startSpeed = plumeSpeed + extra;
    // The core stretches half as much. At 20 m/s with the default fields extra is 3, giving 8 for
    // the plume and 4.5 for the core.
    if (ParticleSystem* c = core.Get()) c->startSpeed = coreSpeed + extra * 0.5f;
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<NitroFlame>("NitroFlame")
                                              .Field("plume", &NitroFlame::plume)
                                              .Field("core", &NitroFlame::core)
                                              .Field("plumeSpeed", &NitroFlame::plumeSpeed)
                                              .Field("coreSpeed", &NitroFlame::coreSpeed)
                                              .Field("stretch", &NitroFlame::stretch)
                                              .Register();
}  // namespace

}  // namespace bt
