/*
 * Makes its object the tutorial hand's target on enable and clears the target on disable, through
 * the static HandPoint that HandPointGraphicController reads.
 */
#include "tutorial/HandPointController.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Image.h"
#include "tutorial/HandPointGraphicController.h"

namespace bt {

void HandPointController::OnEnable() {
    // Disables the image alone: the object stays active, and its rectangle still gives the hand a
    // goal.
    if (auto* image = gameObject().GetComponent<Image>()) image->SetEnabled(false);
    HandPointGraphicController::HandPoint = &gameObject();
}

void HandPointController::OnDisable() {
    HandPointGraphicController::HandPoint = nullptr;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<HandPointController>("HandPointController").Register();
}  // namespace

}  // namespace bt
