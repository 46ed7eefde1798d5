/*
 * Keeps one menu window open at a time by closing the current one before the next opens, with a
 * history list that says where a back action leads. On waking it switches off the windows found in
 * the scene, and Start opens MainWindow. From then on OpenWindow pushes and OnBack pops, both
 * going through CloseCurrent. Update turns the back key into OnBack and keeps the back button in
 * step with the history.
 */
#include "ui/WindowsController.h"

#include "platform/input/Input.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

void WindowsController::AwakeSingleton() {
    // Windows are laid out open in the scene; the stack decides which one shows.
    for (Window* window : world().FindAll<Window>()) {
        // The controller's own object is spared, since switching it off would switch off the
        // controller too.
        if (&window->sceneObject() != &sceneObject()) window->sceneObject().SetLive(false);
    }
}

void WindowsController::Start() {
    if (Window* main = MainWindow.Get()) {
        CurrentWindow = main;
        main->Open();
    }
}

void WindowsController::OpenWindow(Window* window) {
    if (!window || CurrentWindow == window) return;
    // CloseCurrent leaves the history alone, so the covered window stays on it and OnBack can
    // return to it.
    CloseCurrent();
    WindowsHistory.emplace_back(window);
    CurrentWindow = window;
    window->Open();
    HasNewWindowInFrame = true;
}

void WindowsController::OnBack(bool ignoreCustomBackAction) {
    if (Window* current = CurrentWindow.Get();
        !ignoreCustomBackAction && current && current->CustomBackAction) {
        auto action = current->CustomBackAction;  // it may clear itself while it runs
        action();
        return;
    }
    // With A and B in the history and B showing, B is popped and closed and A reopens; the next
    // back empties the list and opens MainWindow.
    if (!WindowsHistory.empty()) WindowsHistory.pop_back();
    CloseCurrent();
    // Windows destroyed meanwhile (a scene change) are skipped.
    while (!WindowsHistory.empty() && !WindowsHistory.back()) WindowsHistory.pop_back();
    CurrentWindow = WindowsHistory.empty() ? MainWindow : WindowsHistory.back();
    if (Window* next = CurrentWindow.Get()) next->Open();
}

void WindowsController::CloseCurrent() {
    if (Window* current = CurrentWindow.Get()) current->Close();
    // With no current window, a following OpenWindow for the same window is not turned away as
    // already showing.
    CurrentWindow.Reset();
}

void WindowsController::Update() {
    if (HasNewWindowInFrame) {
        HasNewWindowInFrame = false;
    } else if (Input::GetKeyDown(KeyCode::Escape) || Input::GetJoystickButtonDown(1)) {
        Window* current = CurrentWindow.Get();
        if (current && CurrentWindow != MainWindow.Get()) OnBack(false);
    }
    // Done after the key is handled, so a back press that empties the history hides the button in
    // the same frame.
    if (SceneObject* back = BackButton.Get()) {
        if (back->liveSelf() != HasWindowsHistory()) back->SetLive(HasWindowsHistory());
    }
}

void WindowsController::OpenWindowAt(std::string path) {
    SceneObject* object = world().FindByPath(path);
    Window* window = object ? object->FindComponent<Window>() : nullptr;
    if (!window) {
        Log::Warning("WindowsController: no window at '" + path + "'");
        return;
    }
    OpenWindow(window);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<WindowsController>("WindowsController")
        .Field("dontDestroyOnLoad", &WindowsController::dontDestroyOnLoad)
        .Field("MainWindow", &WindowsController::MainWindow)
        .Field("BackButton", &WindowsController::BackButton)
        .Field("WindowsHistory", &WindowsController::WindowsHistory)
        .Field("HasNewWindowInFrame", &WindowsController::HasNewWindowInFrame)
        .Field("CurrentWindow", &WindowsController::CurrentWindow)
        .Property("HasWindowsHistory", &WindowsController::HasWindowsHistory)
        .Method("OnBack", &WindowsController::OnBack)
        .Method("CloseCurrent", &WindowsController::CloseCurrent)
        .Method("OpenWindowAt", &WindowsController::OpenWindowAt)
        .Register();
}  // namespace

}  // namespace bt
