/*
 * Copies the state of two loadout slots into animator flags on every frame, so the animation
 * follows a fitting or a load without being told of it.
 */
#include "loadout/BoyAnimationController.h"

#include "loadout/IdleCarConfigureController.h"
#include "platform/animation/Animator.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {
namespace {
// Computed once for the whole class.
const int kStartRunning = Animator::ParameterId("startRunning");
const int kDumbBellEquipped = Animator::ParameterId("dumbBellEquipped");
}  // namespace

void BoyAnimationController::Update() {
    Animator* animator = myAnimator.Get();
    const IdleCarConfigureController* loadout = idleCarConfigureController.Get();
    if (!animator || !loadout) return;
    // Level 0 is a fitted part and -1 an empty slot, so the test must include 0.
    animator->SetBool(kStartRunning, loadout->TreadMillsPartToIndex() >= 0);
    animator->SetBool(kDumbBellEquipped, loadout->DumbBellsPartToIndex() >= 0);
}

namespace {
// Initialising this constant runs the registration at program start.
[[maybe_unused]] const bool kRegistered =
    Reflect<BoyAnimationController>("BoyAnimationController")
        .Field("myAnimator", &BoyAnimationController::myAnimator)
        .Field("idleCarConfigureController", &BoyAnimationController::idleCarConfigureController)
        .Register();
}  // namespace

}  // namespace bt
