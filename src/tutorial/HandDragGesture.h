#pragma once
// Shows a drag with the tutorial hand: two markers, one over the board part to move and one
// over where it goes, take turns as the hand's target, so the hand glides from the part to its
// target again and again. Sits on a checkpoint whose action is a drag, before the hint line
// takes over. Also tells the console which drag it shows.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class GridPointData;

class HandDragGesture : public Component {
  public:
    // --- scene-file fields
    int partType = -1;            // category of the part to move; -1: any
    int partLevel = -1;           // its level; -1: the highest there is
    bool toEqualPart = false;     // the target is the cell of an equal part (a merge)
    Ref<SceneObject> dropTarget;  // otherwise this scene object (the character, the bin)
    std::string dropTargetWord = "character";  // the console's word for it
    // Where on the drop target the hand points, from its middle (world units): beside a figure
    // rather than on it, so the hand does not hide what it shows.
    Vector3 dropPointOffset{0, 0, 0};
    // The same for a part on a cell (both ends of a merge): just in front of the part.
    Vector3 cellPointOffset{0, 0, 0};
    Ref<SceneObject> fromMarker;  // hand markers under this object (inactive in the scene)
    Ref<SceneObject> toMarker;
    float holdSeconds = 0.9f;  // time the hand target stays at each end

    // --- runtime
    Ref<GridPointData> fromCell;
    Ref<GridPointData> toCell;  // for a merge
    float phaseTimer = 0;
    bool atTarget = false;

    // The drag shown, as a console line ("drag cell 0 1 character"); empty when none shows.
    [[nodiscard]] std::string ConsoleLine() const;

    void OnEnable() override;
    void Update() override;

  private:
    bool FindCells();
    void Show(bool target);
    void HideBoth();
    [[nodiscard]] bool PlaceMarkers();
};

}  // namespace bt
