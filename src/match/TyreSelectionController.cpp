/*
 * Applies two object lists at each enabling: the first is switched off, then the second on, so an
 * object present in both ends up active; empty references are skipped.
 */
#include "match/TyreSelectionController.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kTyreSelectionControllerRegistered =
    Reflect<TyreSelectionController>("TyreSelectionController")
        .Field("objectsToTurnOff", &TyreSelectionController::objectsToTurnOff)
        .Field("objectsToTurnOn", &TyreSelectionController::objectsToTurnOn)
        .Register();

void TyreSelectionController::OnEnable() {
    for (auto& o : objectsToTurnOff) {
        if (o) o->SetActive(false);
    }
    for (auto& o : objectsToTurnOn) {
        if (o) o->SetActive(true);
    }
}

}  // namespace bt
