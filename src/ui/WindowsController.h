#pragma once
// The stack of menu windows: exactly one window shows at a time; opening pushes onto the
// history, a back action (Escape, controller button 1, the back button) pops and reopens the
// window below, or MainWindow once the history is empty. MainWindow itself is never pushed.

#include <string>
#include <vector>

#include "platform/runtime/Ref.h"
#include "ui/Singleton.h"
#include "ui/Window.h"

namespace bt {

class WindowsController : public Singleton<WindowsController> {
  public:
    // --- scene-file fields
    Ref<Window> MainWindow;       // shown while the history is empty
    Ref<SceneObject> BackButton;  // shown exactly while there is history

    // --- state
    std::vector<Ref<Window>> WindowsHistory;  // last one on top
    bool HasNewWindowInFrame = false;         // keeps the back key quiet for one frame
    Ref<Window> CurrentWindow;

    [[nodiscard]] bool HasWindowsHistory() const noexcept { return !WindowsHistory.empty(); }
    [[nodiscard]] Window* Current() const { return CurrentWindow.Get(); }

    // --- navigation
    void OpenWindow(Window* window);
    void OnBack(bool ignoreCustomBackAction);
    void CloseCurrent();
    void OpenWindowAt(std::string path);  // for scene bindings: the window on that object

    // --- lifecycle
    void Start() override;
    void Update() override;

  protected:
    void AwakeSingleton() override;
};

}  // namespace bt
