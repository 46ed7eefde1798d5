/*
 * Hands one colour preset to each masked part in the list, so a car built from several painted
 * pieces changes as one; empty references are skipped.
 */
#include "racekit/CarInSelectMenuShowcase.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {

void CarInSelectMenuShowcase::SetColor(const CarColorPreset& color) {
    for (const Ref<SetColorForMaskMaterial>& part : SetColorObjects) {
        if (SetColorForMaskMaterial* p = part.Get()) p->SetColor(color);
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<CarInSelectMenuShowcase>("CarInSelectMenuShowcase")
        .Field("SetColorObjects", &CarInSelectMenuShowcase::SetColorObjects)
        .Register();
}  // namespace

}  // namespace bt
