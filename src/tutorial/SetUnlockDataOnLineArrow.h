#pragma once
// Feeds one end of a hint line: every frame the line is rebuilt to reach this object, so the
// line follows the marker it sits on. Leaving stops the line.

#include "platform/runtime/Component.h"

namespace bt {

class TutorialPathController;

class SetUnlockDataOnLineArrow : public Component {
  public:
    // --- scene-file fields
    int index = 0;  // 0: the start end; any other value: the far end
    Ref<TutorialPathController> tutorialPathController;

    void Update() override;
    void OnDisable() override;
};

}  // namespace bt
