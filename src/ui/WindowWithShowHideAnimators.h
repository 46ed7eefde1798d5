#pragma once
// A window that shows and hides with its animation state machine (triggers "Show" and "Hide",
// when the object has an Animator) and a sound for each. The very first show waits
// DellayFirstShow; a hide waits DellayToDesableGO before the object goes inactive. Both waits
// are in real time, so the windows work while the game is paused.

#include <string>

#include "platform/runtime/Ref.h"
#include "ui/Window.h"

namespace bt {

class Animator;

class WindowWithShowHideAnimators : public Window {
  public:
    // --- scene-file fields
    float DellayFirstShow = 0.3f;    // seconds before the very first show
    float DellayToDesableGO = 0.3f;  // seconds between the hide animation and deactivating
    std::string ShowClip;            // sound names; empty for none
    std::string HideClip;

    // --- state
    bool IsInitialized = false;  // the first show has happened
    [[nodiscard]] bool IsAnimating() const noexcept { return static_cast<bool>(routine_); }

    void Open() override;
    void Close() override;

    // Registers the fields and methods every animated window has on a derived type.
    template <class R>
    static R& AddFields(R& r) {
        return r.Field("DellayFirstShow", &WindowWithShowHideAnimators::DellayFirstShow)
            .Field("DellayToDesableGO", &WindowWithShowHideAnimators::DellayToDesableGO)
            .Field("ShowClip", &WindowWithShowHideAnimators::ShowClip)
            .Field("HideClip", &WindowWithShowHideAnimators::HideClip)
            .Field("IsInitialized", &WindowWithShowHideAnimators::IsInitialized)
            .Method("Open", &WindowWithShowHideAnimators::Open)
            .Method("Close", &WindowWithShowHideAnimators::Close)
            .Property("IsAnimating", &WindowWithShowHideAnimators::IsAnimating);
    }

  private:
    Routine ShowRoutine();
    Routine HideRoutine();
    void Shown();
    void StopRunning();
    void TakePointer(bool take);  // while hiding the window lets the pointer through
    [[nodiscard]] Animator* StateMachine();

    RoutineHandle routine_;
    Ref<Animator> animator_;
    bool animatorLooked_ = false;
    bool passingPointer_ = false;  // hiding: its group passes the pointer through
    bool blockedBefore_ = true;    // the group's own setting, back when it shows again
};

}  // namespace bt
