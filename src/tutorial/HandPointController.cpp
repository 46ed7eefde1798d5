/*
 * Claims the hand's shared target on enable and empties it on disable, so a swap must switch the
 * old marker off before the new one on, or the hand loses its target.
 */
#include "tutorial/HandPointController.h"

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "tutorial/HandPointGraphicController.h"

namespace bt {

void HandPointController::OnEnable() {
    if (auto* image = sceneObject().FindComponent<Image>()) image->SetEnabled(false);
    HandPointGraphicController::HandPoint = &sceneObject();
}

void HandPointController::OnDisable() {
    HandPointGraphicController::HandPoint = nullptr;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<HandPointController>("HandPointController").Register();
}  // namespace

}  // namespace bt
