/*
 * Writes NewValue to one named bool parameter of the animator that is passed in. Both flags start
 * false, so each write must be switched on.
 */
#include "ui/SwitchBoolState.h"

#include "platform/animation/Animator.h"

namespace bt {

void SwitchBoolState::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    if (OnEnter) animator.SetBool(BoolStateName, NewValue);
}

// Writes the same value as on entry, not its opposite: NewValue true with both flags set writes
// true twice.
void SwitchBoolState::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
    if (OnExit) animator.SetBool(BoolStateName, NewValue);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    RegisterBehaviour<SwitchBoolState>("SwitchBoolState")
        .Field("OnEnter", &SwitchBoolState::OnEnter)
        .Field("OnExit", &SwitchBoolState::OnExit)
        .Field("BoolStateName", &SwitchBoolState::BoolStateName)
        .Field("NewValue", &SwitchBoolState::NewValue)
        .Register();
}  // namespace

}  // namespace bt
