#pragma once
// The part-to-character hint: from tutorial step 7 on, the line runs from the best item that
// fits on the character to the character, and holds the merge hint back while it does.

#include "foundation/TutorialSteps.h"
#include "platform/runtime/Component.h"

namespace bt {

class GridPointData;
class IdleCarConfigureController;
class MergeTutorialArrowPartToPart;
class TutorialPathController;

class MergeTutorialArrowPartToCar : public Component {
  public:
    static constexpr int kFirstStep = TutorialSteps::kFitDumbBell;

    // --- runtime
    bool isPlacingPossible = false;
    Ref<GridPointData> p0Grid;
    Ref<GridPointData> _lastGridPointTransform;  // the cell used last frame

    // --- scene-file fields
    Ref<SceneObject> p0;  // marker at the line's start end
    Ref<TutorialPathController> tutorialPathController;
    Ref<MergeTutorialArrowPartToPart> mergeTutorialArrowPartToPart;
    Ref<IdleCarConfigureController> idleCarConfigureController;

    void Update() override;
};

}  // namespace bt
