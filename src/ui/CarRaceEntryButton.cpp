/*
 * Keeps the race button's visibility in line with the fight tutorial's completed flag, polling it
 * each frame, and opens the configured scene on a click.
 */
#include "ui/CarRaceEntryButton.h"

#include "foundation/BoardServices.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace bt {

void CarRaceEntryButton::OpenCarRace() {
    LoadingScreen::OpenScene(SceneName);
}

void CarRaceEntryButton::Awake() {
    // The listener holds a Ref and tests it, so a click after this component is gone does nothing.
    Ref<CarRaceEntryButton> self(this);
    if (Button* b = EntryButton.Get())
        KeepConnection(b->AddListener([self] {
            if (self) self->OpenCarRace();
        }));
    // Sets the button's state at once instead of leaving it as the scene file has it until the
    // first frame.
    Update();
}

void CarRaceEntryButton::Update() {
    Button* b = EntryButton.Get();
    if (!b) return;
    const bool shown = BoardServices::IsRaceTutorialCompleted();
    if (&b->sceneObject() == &sceneObject()) return;  // would switch itself off for good
    // Compares first, so SetLive is called only when the state really changes.
    if (b->sceneObject().liveSelf() != shown) b->sceneObject().SetLive(shown);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<CarRaceEntryButton>("CarRaceEntryButton")
        .Field("EntryButton", &CarRaceEntryButton::EntryButton)
        .Field("SceneName", &CarRaceEntryButton::SceneName)
        .Method("OpenCarRace", &CarRaceEntryButton::OpenCarRace)
        .Register();
}  // namespace

}  // namespace bt
