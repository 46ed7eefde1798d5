#pragma once
// The merge hint: when two cells hold equal items, the line joins them, unless the
// part-to-character hint holds it back.

#include "platform/runtime/Component.h"

namespace bt {

class GridPointData;
class TutorialPathController;

class MergeTutorialArrowPartToPart : public Component {
  public:
    // --- runtime
    bool isMergePossible = false;
    bool isOverRiddingTutorial = true;  // set by the part-to-character hint
    Ref<GridPointData> p0Grid, p1Grid;

    // --- scene-file fields
    Ref<SceneObject> p0, p1;  // markers at the two ends
    Ref<TutorialPathController> tutorialPathController;

    void Update() override;
};

}  // namespace bt
