#pragma once
// What the folders below the tutorial ask of its step machine. The tutorial implements it and
// registers its live one with BoardServices, so the board, the shop and the fight read the step
// without including the tutorial.

#include "platform/runtime/Component.h"

namespace bt {

class BoardTutorial : public Component {
  public:
    [[nodiscard]] virtual int Step() const = 0;                    // the current step
    [[nodiscard]] virtual bool IsDone() const = 0;                 // the main sequence is over
    [[nodiscard]] virtual bool IsRaceTutorialWaiting() const = 0;  // the fight tutorial is due
    virtual void TutorialIsCompleted(int currentStep) = 0;  // ignored unless it is the current step
    virtual void ShowRaceTutorial() = 0;
    virtual void OnRaceTutorialCompleted() = 0;  // the first fight was accepted
};

}  // namespace bt
