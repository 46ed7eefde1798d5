/*
 * Each frame blends one shared number, ClickPerSecond::TapsPerSecondRangeForCar, into two ranges.
 * One result goes to the animator as a float parameter; the other overwrites the belt's
 * movementSpeed, which JumpCheckerAnimator reads in its own Update. Nothing is kept between
 * frames, so both targets follow the meter without smoothing or clamping here.
 */
#include "loadout/IdleCarMoverOnTaps.h"

#include "economy/ClickPerSecond.h"
#include "loadout/IdleCarConfigureController.h"
#include "loadout/JumpCheckerAnimator.h"
#include "platform/animation/Animator.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

const int IdleCarMoverOnTaps::kRunningSpeed = Animator::ParameterId("runningSpeed");

void IdleCarMoverOnTaps::Update() {
    float c = ClickPerSecond::TapsPerSecondRangeForCar;
    if (Animator* animator = playerAnimator.Get())
        animator->SetFloat(
            kRunningSpeed,
            animatorRunningSpeed.x + (animatorRunningSpeed.y - animatorRunningSpeed.x) * c);
    // The value is a duration, so the smaller y makes the faster belt: with the default {2, 0.4},
    // c = 0.5 gives 2 - 1.6 * 0.5 = 1.2 seconds per cycle.
    if (JumpCheckerAnimator* belt = treadMill.Get())
        belt->movementSpeed = treadMillSpeed.x + (treadMillSpeed.y - treadMillSpeed.x) * c;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<IdleCarMoverOnTaps>("IdleCarMoverOnTaps")
        .Field("minMovementForTutorial", &IdleCarMoverOnTaps::minMovementForTutorial)
        .Field("maxMovementForTutorial", &IdleCarMoverOnTaps::maxMovementForTutorial)
        .Field("minMovement", &IdleCarMoverOnTaps::minMovement)
        .Field("maxMovement", &IdleCarMoverOnTaps::maxMovement)
        .Field("movementSpeed", &IdleCarMoverOnTaps::movementSpeed)
        .Field("idleCarConfigureController", &IdleCarMoverOnTaps::idleCarConfigureController)
        .Field("playerAnimator", &IdleCarMoverOnTaps::playerAnimator)
        .Field("animatorRunningSpeed", &IdleCarMoverOnTaps::animatorRunningSpeed)
        .Field("treadMill", &IdleCarMoverOnTaps::treadMill)
        .Field("treadMillSpeed", &IdleCarMoverOnTaps::treadMillSpeed)
        .Register();
}  // namespace

}  // namespace bt
