// The window stack: history and back navigation, the back key's guards, custom back actions,
// the animated show and hide in real time, and the single-instance rule.

#include <gtest/gtest.h>

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/input/InputState.h"
#include "platform/runtime/World.h"
#include "platform/ui/WidgetGroup.h"
#include "ui/WindowWithShowHideAnimators.h"
#include "ui/WindowsController.h"

namespace bt {
namespace {

// Drives a WindowsController over three windows through its own calls and through queued key
// presses, then compares the current window, the history and which objects are live. Opening
// pushes a window onto WindowsHistory and going back pops it; the main window is never in that
// list and is current when it is empty. Showing and hiding take real time, so the tests step the
// World part way to catch a window in between, or well past the end to see where it settles.
class WindowsControllerTest : public ::testing::Test {
  protected:
    // The windows come before the controller, because it hides them when it wakes and so has to
    // find them already there.
    void SetUp() override {
        main = MakeWindow("Main");
        a = MakeWindow("A");
        b = MakeWindow("B");
        SceneObject* root = world.CreateObject("Menus");
        back = world.CreateObject("Back", &root->transform());
        controller = root->AttachComponent<WindowsController>();
        controller->MainWindow = main;
        controller->BackButton = back;
        world.Step(0.1f);  // the controller's first frame opens the main window
    }

    WindowWithShowHideAnimators* MakeWindow(const char* name) {
        // Laid out active, as in a scene: the controller hides them when it wakes.
        return world.CreateObject(name)->AttachComponent<WindowWithShowHideAnimators>();
    }

    // Press and release each get a frame of their own, so a second call counts as a new press and
    // not as a key still held.
    void PressKey(KeyCode key) {
        world.Service<InputState>().QueueKey(key, true);
        world.Step(0.05f);  // the key went down in this frame
        world.Service<InputState>().QueueKey(key, false);
        world.Step(0.05f);
    }

    // Runs at least the given time: it goes in whole steps of 0.05 s, and rounding in the float
    // sum may add one more. Callers leave room around the times they check.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) world.Step(0.05f);
    }

    // Oldest window first, so the current one is last.
    [[nodiscard]] std::vector<Window*> History() const {
        std::vector<Window*> out;
        for (const auto& w : controller->WindowsHistory) out.push_back(w.Get());
        return out;
    }

    World world;
    WindowsController* controller = nullptr;
    SceneObject* back = nullptr;
    WindowWithShowHideAnimators* main = nullptr;
    WindowWithShowHideAnimators* a = nullptr;
    WindowWithShowHideAnimators* b = nullptr;
};

TEST_F(WindowsControllerTest, StartsWithOnlyTheMainWindowShownAndNoHistory) {
    EXPECT_EQ(controller->Current(), main);
    EXPECT_TRUE(main->sceneObject().liveSelf());
    EXPECT_FALSE(a->sceneObject().liveSelf());
    EXPECT_FALSE(b->sceneObject().liveSelf());
    // The main window is current without being in the history, and so the back button stays
    // hidden.
    EXPECT_FALSE(controller->HasWindowsHistory());
    EXPECT_FALSE(back->liveSelf());
}

TEST_F(WindowsControllerTest, BackWalksDownTheHistoryToTheMainWindow) {
    controller->OpenWindow(a);
    controller->OpenWindow(b);
    Run(0.5f);
    // The main window is missing from the list although both were opened on top of it.
    EXPECT_EQ(History(), (std::vector<Window*>{a, b}));
    EXPECT_EQ(controller->Current(), b);
    EXPECT_FALSE(a->sceneObject().liveSelf());
    EXPECT_TRUE(back->liveSelf());

    // False means not forced: a window's CustomBackAction, if it has one, would run instead.
    controller->OnBack(false);
    Run(0.5f);
    EXPECT_EQ(History(), (std::vector<Window*>{a}));
    EXPECT_EQ(controller->Current(), a);
    EXPECT_TRUE(a->sceneObject().liveSelf());
    EXPECT_FALSE(b->sceneObject().liveSelf());

    controller->OnBack(false);
    Run(0.5f);
    EXPECT_TRUE(History().empty());
    EXPECT_EQ(controller->Current(), main);
    EXPECT_TRUE(main->sceneObject().liveSelf());
    EXPECT_FALSE(back->liveSelf());

    // A back with nothing stacked just reopens the main window.
    controller->OnBack(false);
    Run(0.5f);
    EXPECT_EQ(controller->Current(), main);
    EXPECT_TRUE(main->sceneObject().liveSelf());
}

TEST_F(WindowsControllerTest, OpeningTheCurrentWindowAgainChangesNothing) {
    controller->OpenWindow(a);
    controller->OpenWindow(a);
    // One entry, so a single back is enough to leave the window however often it was opened.
    EXPECT_EQ(History(), (std::vector<Window*>{a}));
}

TEST_F(WindowsControllerTest, BackKeyIsIgnoredInTheFrameAWindowOpens) {
    controller->OpenWindow(a);
    // The key goes down in the first step after OpenWindow, which still counts as the frame of the
    // opening. Without this guard one press could open a window and close it again.
    PressKey(KeyCode::Escape);  // the same frame as the open
    EXPECT_EQ(controller->Current(), a);
    PressKey(KeyCode::Escape);
    EXPECT_EQ(controller->Current(), main);
}

TEST_F(WindowsControllerTest, BackKeyDoesNothingWhileTheMainWindowIsCurrent) {
    PressKey(KeyCode::Escape);
    // Long enough for a hide to finish, had the key wrongly started one.
    Run(0.5f);
    EXPECT_EQ(controller->Current(), main);
    EXPECT_TRUE(main->sceneObject().liveSelf());
}

TEST_F(WindowsControllerTest, ControllerButtonOneGoesBackToo) {
    controller->OpenWindow(a);
    // Moves past the frame of the opening, in which a back press is ignored.
    world.Step(0.05f);
    world.Service<InputState>().QueueJoystickButton(1, true);
    world.Step(0.05f);
    EXPECT_EQ(controller->Current(), main);
}

TEST_F(WindowsControllerTest, CustomBackActionRunsInsteadOfGoingBack) {
    int runs = 0;
    a->CustomBackAction = [&runs] { ++runs; };
    controller->OpenWindow(a);
    world.Step(0.05f);
    PressKey(KeyCode::Escape);
    // The action replaces the whole back step: the window stays current and the history keeps its
    // entry.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(controller->Current(), a);
    EXPECT_EQ(History(), (std::vector<Window*>{a}));

    controller->OnBack(true);  // forced: the action is skipped
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(controller->Current(), main);
    EXPECT_TRUE(History().empty());
}

TEST_F(WindowsControllerTest, FirstShowWaitsInRealTimeEvenWhilePaused) {
    // With the scale at 0, game time stands still; the first show can finish only if it waits in
    // real time.
    Time::SetTimeScale(0);
    auto* animator = b->sceneObject().AttachComponent<Animator>();
    animator->controller = "Window";
    controller->OpenWindow(b);
    world.Step(0.1f);
    EXPECT_FALSE(b->IsInitialized);
    // 0.4 s since the opening, against 0.1 s at the check before: the wait ends somewhere between
    // the two.
    Run(0.3f);
    EXPECT_TRUE(b->IsInitialized);
    EXPECT_FALSE(b->IsAnimating());
    // The scale is set by a static call, so it is put back here; the checks above do not stop the
    // test, so this line is reached even if they fail.
    Time::SetTimeScale(1);
    world.Step(0.05f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Shown");
}

TEST_F(WindowsControllerTest, ReopeningWhileHidingKeepsTheWindowShown) {
    controller->OpenWindow(a);
    Run(0.5f);
    controller->OnBack(false);  // a starts hiding
    world.Step(0.1f);
    // 0.1 s into a hide of 0.3 s. The run that follows goes past the moment the old hide would
    // have ended, so a hide not cancelled would switch the window off.
    controller->OpenWindow(a);  // before its 0.3 s are up
    Run(0.5f);
    EXPECT_TRUE(a->sceneObject().liveSelf());
}

// While it hides the window is still drawn but takes no pointer; shown again it takes it, and
// a group the scene set to pass the pointer keeps passing it.
TEST_F(WindowsControllerTest, AHidingWindowLetsThePointerThrough) {
    controller->OpenWindow(a);
    Run(0.5f);
    EXPECT_TRUE(WidgetGroup::BlocksRaycastsAt(a->sceneObject()));
    controller->OnBack(false);
    world.Step(0.1f);
    // Still live, so the pointer passes because of the window's group and not because the object
    // is off.
    EXPECT_TRUE(a->sceneObject().liveSelf());
    EXPECT_FALSE(WidgetGroup::BlocksRaycastsAt(a->sceneObject()));
    controller->OpenWindow(a);
    // Checked without a step: opening gives the pointer back at once, even out of a half-finished
    // hide.
    EXPECT_TRUE(WidgetGroup::BlocksRaycastsAt(a->sceneObject()));

    // The window may already have a group of its own; one is attached only if it has none.
    auto* group = b->FindComponent<WidgetGroup>();
    if (!group) group = b->sceneObject().AttachComponent<WidgetGroup>();
    // Set before the window first opens, so that is the value a later show has to bring back, and
    // not simply true.
    group->blocksRaycasts = false;
    controller->OpenWindow(b);
    Run(0.5f);
    controller->OnBack(false);
    Run(0.5f);
    controller->OpenWindow(b);
    EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(WindowsControllerTest, ClosingDuringTheFirstShowCancelsIt) {
    controller->OpenWindow(a);
    world.Step(0.1f);
    controller->OnBack(false);
    // Runs well past the time a first show needs, so a wait left behind would have marked the
    // window as initialized.
    Run(0.6f);
    EXPECT_FALSE(a->IsInitialized);
    EXPECT_FALSE(a->sceneObject().liveSelf());
}

TEST_F(WindowsControllerTest, WindowCallbacksFollowItsObject) {
    int enabled = 0, disabled = 0;
    // Set after SetUp, so the hiding done when the controller woke is not counted.
    a->OnEnableAction = [&enabled] { ++enabled; };
    a->OnDisableAction = [&disabled] { ++disabled; };
    controller->OpenWindow(a);
    // Back in the same frame as the opening; the object is still switched on once and off once.
    controller->OnBack(false);
    Run(0.5f);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(disabled, 1);
}

TEST_F(WindowsControllerTest, SecondControllerRemovesItselfAndTheFirstStays) {
    SceneObject* other = world.CreateObject("Other");
    other->AttachComponent<WindowsController>();
    world.Step(0.05f);
    EXPECT_EQ(WindowsController::Instance(), controller);
    // Only the extra component goes; the object it sat on has to live on, as the next check shows.
    EXPECT_EQ(other->FindComponent<WindowsController>(), nullptr);
    EXPECT_TRUE(other->IsAlive());
}

}  // namespace
}  // namespace bt
