#pragma once
// The car race's main menu: start (the track selection), settings, best results, quit, and
// the way back to the merge game.

#include <string>

#include "platform/runtime/Ref.h"
#include "ui/WindowWithShowHideAnimators.h"

namespace bt {

class Button;

class MainMenuUI : public WindowWithShowHideAnimators {
  public:
    // --- scene-file fields
    Ref<Button> StartGameButton;
    Ref<Button> SettingsButton;
    Ref<Button> ResultsButton;
    Ref<Button> QuitButton;
    Ref<Button> MergeSceneButton;  // leaves the car race
    std::string MergeSceneName = "Merge";
    Ref<Window> SelectTrackWindow;
    Ref<Window> SettingsWindow;
    Ref<Window> ResultsWindow;

    void Awake() override;
};

}  // namespace bt
