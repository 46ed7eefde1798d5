/*
 * Wires the menu's buttons to their actions once, in Awake, and registers the fields by name so
 * that a scene can fill them. Three buttons open windows through the shared WindowsController, one
 * quits the application and one loads another scene by its name. The connections are handed to the
 * component through KeepConnection, and a button that is not set is skipped.
 */
#include "racekit/MainMenuUI.h"

#include "platform/racing/GameOptions.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "ui/WindowsController.h"

namespace bt {

namespace {
// The listener holds its own copy of the window reference and asks for the controller at click
// time, so neither has to exist yet when the button is bound. A click with either one missing does
// nothing.
void BindOpen(Component& owner, const Ref<Button>& button, const Ref<Window>& window) {
    if (Button* b = button.Get()) {
        owner.KeepConnection(b->AddListener([window] {
            WindowsController* windows = WindowsController::Instance();
            if (windows && window) windows->OpenWindow(window.Get());
        }));
    }
}
}  // namespace

void MainMenuUI::Awake() {
    GameOptions::ApplyQuality();  // the race menus run at the chosen frame target
    BindOpen(*this, StartGameButton, SelectTrackWindow);
    BindOpen(*this, SettingsButton, SettingsWindow);
    BindOpen(*this, ResultsButton, ResultsWindow);
    if (Button* quit = QuitButton.Get())
        KeepConnection(quit->AddListener([] { Application::Quit(); }));
    if (Button* merge = MergeSceneButton.Get()) {
        // The listener captures a copy of the name, so changing MergeSceneName after Awake does
        // not change where the button leads.
        std::string scene = MergeSceneName;
        KeepConnection(merge->AddListener([scene] { LoadingScreen::OpenScene(scene); }));
    }
    WindowWithShowHideAnimators::Awake();
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<MainMenuUI> r("MainMenuUI");
    WindowWithShowHideAnimators::AddFields(r)
        .Field("StartGameButton", &MainMenuUI::StartGameButton)
        .Field("SettingsButton", &MainMenuUI::SettingsButton)
        .Field("ResultsButton", &MainMenuUI::ResultsButton)
        .Field("QuitButton", &MainMenuUI::QuitButton)
        .Field("MergeSceneButton", &MainMenuUI::MergeSceneButton)
        .Field("MergeSceneName", &MainMenuUI::MergeSceneName)
        .Field("SelectTrackWindow", &MainMenuUI::SelectTrackWindow)
        .Field("SettingsWindow", &MainMenuUI::SettingsWindow)
        .Field("ResultsWindow", &MainMenuUI::ResultsWindow);
    return r.Register();
}();
}  // namespace

}  // namespace bt
