#pragma once
// On a checkpoint object: hides parts of the interface while the checkpoint shows, and brings
// them back (or not) when it goes. With `onlyIfStepPlayed` set it acts only when that step of
// the sequence is played, so a control that would spoil a coming step (the income button
// before the income step) is hidden only when that step really comes.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"

namespace bt {

class TutorialOnEnableAndDisable : public Component {
  public:
    // --- scene-file fields
    std::vector<Ref<SceneObject>> objectsToTurnOff;
    std::vector<Ref<SceneObject>> objectsToTurnOn;
    bool turnOnAfter = false;   // bring objectsToTurnOff back when the checkpoint goes
    int onlyIfStepPlayed = -1;  // a tutorial step; -1: always act

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool acted_ = false;  // what was switched on enable is switched back on disable
};

}  // namespace bt
