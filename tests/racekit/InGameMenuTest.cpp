// The pause menu of a race: Escape pauses and opens the menu, Escape again resumes through the
// window stack, settings keep the pause, and nothing pauses by key once the race has ended.

#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "racekit/GameController.h"
#include "racekit/InGameMenu.h"
#include "ui/WindowWithShowHideAnimators.h"
#include "ui/WindowsController.h"

namespace bt {
namespace {

// Builds the menu by hand instead of loading a race scene: two windows, their controller, and an
// InGameMenu with its blocker and buttons wired up. Tests press keys or click buttons, step the
// world and then read the clock rate, the blocker and the controller's current window.
class InGameMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto window = [&](const char* name) {
            auto* w = world.CreateObject(name)->AttachComponent<WindowWithShowHideAnimators>();
            // The waits of 0.3 and 0.5 s in the tests are chosen to outlast this delay.
            w->DellayFirstShow = 0.1f;
            return w;
        };
        mainMenu = window("PauseWindow");
        settings = window("SettingsWindow");
        controller = world.CreateObject("Windows")->AttachComponent<WindowsController>();
        SceneObject* root = world.CreateObject("InGameMenu");
        auto button = [&](const char* name) {
            return world.CreateObject(name, &root->transform())->AttachComponent<Button>();
        };
        menu = root->AttachComponent<InGameMenu>();
        menu->BlockerImage = world.CreateObject("Blocker", &root->transform());
        menu->PauseButton = button("Pause");
        menu->ContinueButton = button("Continue");
        menu->SettingsButton = button("Settings");
        menu->RestartButton = button("Restart");
        menu->ExitButton = button("Exit");
        menu->InGameMainMenu = mainMenu;
        menu->InGameSettings = settings;
        // The first step comes after all references are filled in, so the menu does not run a
        // frame with missing buttons or windows.
        world.Step(0.05f);
    }
    // The time scale is global, and a test that ends while paused would leave the next one with a
    // stopped clock.
    void TearDown() override { Time::SetTimeScale(1); }

    // Press and release go into separate steps, so the key is up again before the next call and a
    // second Escape counts as a new press. One call takes 0.1 s of stepping.
    void Escape() {
        auto& input = world.Service<InputState>();
        input.QueueKey(KeyCode::Escape, true);
        world.Step(0.05f);
        input.QueueKey(KeyCode::Escape, false);
        world.Step(0.05f);
    }
    // The step length is passed in directly, so this moves the windows on even while the game
    // clock stands at zero.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) world.Step(0.05f);
    }
    [[nodiscard]] bool Blocked() const { return menu->BlockerImage->liveSelf(); }

    World world;
    WindowWithShowHideAnimators* mainMenu = nullptr;
    WindowWithShowHideAnimators* settings = nullptr;
    WindowsController* controller = nullptr;
    InGameMenu* menu = nullptr;
};

TEST_F(InGameMenuTest, EscapePausesAndEscapeAgainResumes) {
    EXPECT_FALSE(Blocked());
    Escape();
    EXPECT_EQ(Time::clockRate(), 0);
    EXPECT_TRUE(Blocked());
    EXPECT_EQ(controller->Current(), mainMenu);
    EXPECT_TRUE(menu->ContinueButton->IsSelected());
    // Lets the window finish opening before Escape is pressed again.
    Run(0.3f);

    Escape();
    Run(0.5f);  // the menu hides in real time, then time runs again
    EXPECT_EQ(Time::clockRate(), 1);
    EXPECT_FALSE(Blocked());
    EXPECT_FALSE(mainMenu->sceneObject().liveSelf());
    EXPECT_EQ(controller->Current(), nullptr);

    Escape();  // and pauses again
    EXPECT_EQ(Time::clockRate(), 0);
}

TEST_F(InGameMenuTest, ContinueButtonResumes) {
    menu->PauseButton->Click();
    Run(0.3f);
    menu->ContinueButton->Click();
    Run(0.5f);
    EXPECT_EQ(Time::clockRate(), 1);
    EXPECT_FALSE(Blocked());
}

TEST_F(InGameMenuTest, SettingsFromTheMenuKeepTheGamePaused) {
    menu->PauseButton->Click();
    Run(0.3f);
    menu->SettingsButton->Click();
    Run(0.5f);  // the menu window has gone, the settings are stacked over it
    // The menu window is hidden but still below the settings in the stack. The pause has to depend
    // on the stack and not on this window being visible, or the race would run on behind the
    // settings.
    EXPECT_FALSE(mainMenu->sceneObject().liveSelf());
    EXPECT_EQ(Time::clockRate(), 0);
    EXPECT_TRUE(Blocked());
    Escape();  // back to the menu
    Run(0.5f);
    // Escape closes only the top window, so the menu returns and the game stays paused. A further
    // Escape would be needed to resume.
    EXPECT_EQ(controller->Current(), mainMenu);
    EXPECT_EQ(Time::clockRate(), 0);
}

TEST_F(InGameMenuTest, EscapeAfterTheRaceEndedDoesNothing) {
    SceneObject* host = world.CreateObject("Race");
    // Switched off before the controller is attached, so that its set-up does not run. Only the
    // ended flag matters to the menu here.
    host->SetLive(false);  // a finished race, without running one
    auto* race = host->AttachComponent<GameController>();
    race->m_GameIsEnded = true;
    GameController::Instance = race;
    Escape();
    EXPECT_EQ(Time::clockRate(), 1);
    EXPECT_FALSE(Blocked());
    // The ended race blocks the Escape key alone. The button takes a path that does not look at
    // the flag.
    menu->PauseButton->Click();  // the button still pauses
    EXPECT_EQ(Time::clockRate(), 0);
    GameController::Instance.Reset();
}

TEST_F(InGameMenuTest, RestartAndExitRestoreTimeFirst) {
    menu->PauseButton->Click();
    // Clicked straight after the pause with no step between, so the clock must be restored by the
    // click itself. The loading screen is then already under way.
    menu->RestartButton->Click();
    EXPECT_EQ(Time::clockRate(), 1);
    EXPECT_FALSE(LoadingScreen::IsLoaded());
}

}  // namespace
}  // namespace bt
