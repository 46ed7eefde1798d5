/*
 * Asks the board each frame for a part that can go on the character and, from kFirstStep on, moves
 * the start marker to its cell. The result goes out two ways: showLine on the path controller, and
 * isOverRiddingTutorial on the merge hint, which shows nothing while that flag is set.
 */
#include "tutorial/MergeTutorialArrowPartToCar.h"

#include "foundation/BoardServices.h"
#include "loadout/IdleCarConfigureController.h"
#include "merge/GridController.h"
#include "merge/GridPointData.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "tutorial/MergeTutorialArrowPartToPart.h"
#include "tutorial/TutorialPathController.h"

namespace bt {

void MergeTutorialArrowPartToCar::Update() {
    GridPointData* cell = nullptr;
    GridController* board = GridController::Instance.Get();
    // The search fills cell through its argument; without a board it is skipped and cell stays
    // null.
    bool found = board && board->IsPlacingPossible(cell, idleCarConfigureController.Get());
    // A negative step never happens; it counts as "from step 7 on".
    int step = BoardServices::TutorialStep();
    bool late = step >= kFirstStep || step < 0;
    isPlacingPossible = found && cell && late;
    SceneObject* marker = p0.Get();
    if (!isPlacingPossible) {
        p0Grid = nullptr;
        if (marker) marker->transform().SetPosition(Vector3(0));
    } else {
        p0Grid = cell;
        if (marker) marker->transform().SetPosition(cell->RestPosition());
        // The path's timer restarts only when the start cell changes. The last cell is kept while
        // the hint is off, so the same cell coming back does not restart it.
        if (cell != _lastGridPointTransform.Get()) {
            if (TutorialPathController* path = tutorialPathController.Get()) path->timer = 0;
        }
        _lastGridPointTransform = cell;
    }
    // Before kFirstStep the merge hint is held back whatever the board offers; afterwards only
    // while a part can be placed.
    if (MergeTutorialArrowPartToPart* merge = mergeTutorialArrowPartToPart.Get())
        merge->isOverRiddingTutorial = late ? isPlacingPossible : true;
    if (TutorialPathController* path = tutorialPathController.Get())
        path->showLine = isPlacingPossible;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<MergeTutorialArrowPartToCar>("MergeTutorialArrowPartToCar")
        .Field("isPlacingPossible", &MergeTutorialArrowPartToCar::isPlacingPossible)
        .Field("p0Grid", &MergeTutorialArrowPartToCar::p0Grid)
        .Field("_lastGridPointTransform", &MergeTutorialArrowPartToCar::_lastGridPointTransform)
        .Field("p0", &MergeTutorialArrowPartToCar::p0)
        .Field("tutorialPathController", &MergeTutorialArrowPartToCar::tutorialPathController)
        .Field("mergeTutorialArrowPartToPart",
               &MergeTutorialArrowPartToCar::mergeTutorialArrowPartToPart)
        .Field("idleCarConfigureController",
               &MergeTutorialArrowPartToCar::idleCarConfigureController)
        .Register();
}  // namespace

}  // namespace bt
