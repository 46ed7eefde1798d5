/*
 * Hands one colour preset to the listed parts that still exist, and turns the object by elapsed
 * time rather than by frame count.
 */
#include "racekit/CarInSelectMenuShowcase.h"

#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

void CarInSelectMenuShowcase::SetColor(const CarColorPreset& color) {
    for (const Ref<SetColorForMaskMaterial>& part : SetColorObjects) {
        if (SetColorForMaskMaterial* p = part.Get()) p->SetColor(color);
    }
}

void CarInSelectMenuShowcase::Update() {
    // At 30 degrees per second, a 0.02 s frame turns it by 0.6.
    if (turnSpeed != 0) transform().Rotate({0, turnSpeed * Time::frameSeconds(), 0});
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<CarInSelectMenuShowcase>("CarInSelectMenuShowcase")
        .Field("SetColorObjects", &CarInSelectMenuShowcase::SetColorObjects)
        .Field("turnSpeed", &CarInSelectMenuShowcase::turnSpeed)
        .Register();
}  // namespace

}  // namespace bt
