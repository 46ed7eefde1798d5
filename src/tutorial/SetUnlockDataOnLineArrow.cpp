/*
 * Passes its own object to the path controller each frame as one end of the line, and clears
 * showLine when disabled. It does not set showLine to true, so a line fed here still has to be
 * asked for elsewhere.
 */
#include "tutorial/SetUnlockDataOnLineArrow.h"

#include "platform/runtime/TypeRegistry.h"
#include "tutorial/TutorialPathController.h"

namespace bt {

void SetUnlockDataOnLineArrow::Update() {
    if (TutorialPathController* path = tutorialPathController.Get())
        path->SetTarget(&sceneObject(), index);
}

void SetUnlockDataOnLineArrow::OnDisable() {
    if (TutorialPathController* path = tutorialPathController.Get()) path->showLine = false;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<SetUnlockDataOnLineArrow>("SetUnlockDataOnLineArrow")
        .Field("index", &SetUnlockDataOnLineArrow::index)
        .Field("tutorialPathController", &SetUnlockDataOnLineArrow::tutorialPathController)
        .Register();
}  // namespace

}  // namespace bt
