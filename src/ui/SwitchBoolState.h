#pragma once
// On an animation state: sets a bool parameter when the state is entered and/or left.

#include <string>

#include "platform/animation/StateHook.h"

namespace bt {

class SwitchBoolState : public StateHook {
  public:
    // --- from the controller file
    bool OnEnter = false;  // act when the state is entered
    bool OnExit = false;   // act when the state is left
    std::string BoolStateName;
    bool NewValue = false;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override;
};

}  // namespace bt
