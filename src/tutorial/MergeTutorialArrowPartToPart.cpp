/*
 * Looks each frame for two parts that can merge and shows the hint line between their cells,
 * unless isOverRiddingTutorial holds it back. MergeTutorialArrowPartToCar writes that flag in its
 * own Update. Cells, markers and line are set again on each run, so no earlier pair lingers.
 */
#include "tutorial/MergeTutorialArrowPartToPart.h"

#include "merge/GridController.h"
#include "merge/GridPointData.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "tutorial/TutorialPathController.h"

namespace bt {
namespace {
// Without a cell the marker goes to the world origin rather than staying at its last place.
void Park(const Ref<SceneObject>& marker, const GridPointData* cell) {
    if (SceneObject* m = marker.Get())
        m->transform().SetPosition(cell ? cell->RestPosition() : Vector3(0));
}
}  // namespace

void MergeTutorialArrowPartToPart::Update() {
    GridPointData* a = nullptr;
    GridPointData* b = nullptr;
    GridController* board = GridController::Instance.Get();
    bool found = board && board->IsMergePossible(a, b);
    // A pair that is found but held back counts as not possible, which also clears both cells
    // below.
    isMergePossible = found && !isOverRiddingTutorial;
    p0Grid = isMergePossible ? a : nullptr;
    p1Grid = isMergePossible ? b : nullptr;
    Park(p0, p0Grid.Get());
    Park(p1, p1Grid.Get());
    if (TutorialPathController* path = tutorialPathController.Get())
        path->showLine = isMergePossible && !isOverRiddingTutorial;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<MergeTutorialArrowPartToPart>("MergeTutorialArrowPartToPart")
        .Field("isMergePossible", &MergeTutorialArrowPartToPart::isMergePossible)
        .Field("isOverRiddingTutorial", &MergeTutorialArrowPartToPart::isOverRiddingTutorial)
        .Field("p0Grid", &MergeTutorialArrowPartToPart::p0Grid)
        .Field("p1Grid", &MergeTutorialArrowPartToPart::p1Grid)
        .Field("p0", &MergeTutorialArrowPartToPart::p0)
        .Field("p1", &MergeTutorialArrowPartToPart::p1)
        .Field("tutorialPathController", &MergeTutorialArrowPartToPart::tutorialPathController)
        .Register();
}  // namespace

}  // namespace bt
