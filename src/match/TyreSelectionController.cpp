/*
 * Turns one list of scene objects off and another on whenever the component is enabled, skipping
 * empty references.
 */
#include "match/TyreSelectionController.h"

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kTyreSelectionControllerRegistered =
    Reflect<TyreSelectionController>("TyreSelectionController")
        .Field("objectsToTurnOff", &TyreSelectionController::objectsToTurnOff)
        .Field("objectsToTurnOn", &TyreSelectionController::objectsToTurnOn)
        .Register();

void TyreSelectionController::OnEnable() {
    for (auto& o : objectsToTurnOff) {
        if (o) o->SetLive(false);
    }
    // Runs second, so an object named in both lists ends up live.
    for (auto& o : objectsToTurnOn) {
        if (o) o->SetLive(true);
    }
}

}  // namespace bt
