/*
 * Clears one named trigger on the animator that is passed in, at either end of the state. Both
 * flags start false, so an unconfigured hook does nothing.
 */
#include "ui/ResetTriggerState.h"

#include "platform/animation/Animator.h"

namespace bt {

void ResetTriggerState::OnStateEnter(Animator& animator, const AnimatorStateInfo&) {
    if (OnEnter) animator.ResetTrigger(TriggerName);
}

// Independent of the entry reset: with both flags set, a trigger raised between entry and exit is
// cleared here.
void ResetTriggerState::OnStateExit(Animator& animator, const AnimatorStateInfo&) {
    if (OnExit) animator.ResetTrigger(TriggerName);
}

namespace {
[[maybe_unused]] const bool kRegistered = RegisterBehaviour<ResetTriggerState>("ResetTriggerState")
                                              .Field("OnEnter", &ResetTriggerState::OnEnter)
                                              .Field("OnExit", &ResetTriggerState::OnExit)
                                              .Field("TriggerName", &ResetTriggerState::TriggerName)
                                              .Register();
}  // namespace

}  // namespace bt
