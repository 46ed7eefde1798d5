#pragma once
// On an animation state: resets a trigger when the state is entered and/or left, so a trigger
// set while the state ran is not taken again later.

#include <string>

#include "platform/animation/StateHook.h"

namespace bt {

class ResetTriggerState : public StateHook {
  public:
    // --- from the controller file
    bool OnEnter = false;  // act when the state is entered
    bool OnExit = false;   // act when the state is left
    std::string TriggerName;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;
};

}  // namespace bt
