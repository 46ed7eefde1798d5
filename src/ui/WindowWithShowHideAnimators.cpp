/*
 * Runs showing and hiding as one routine at a time. Open and Close first stop whatever is running,
 * so reopening during a hide also cancels the pending deactivation. routine_ is what IsAnimating
 * reports, and each routine clears it before its last step.
 */
#include "ui/WindowWithShowHideAnimators.h"

#include "platform/animation/Animator.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/WidgetGroup.h"
#include "ui/SoundControllerInUI.h"

namespace bt {

void WindowWithShowHideAnimators::Open() {
    sceneObject().SetLive(true);
    StopRunning();
    TakePointer(true);
    if (IsInitialized) {
        Shown();  // later shows start at once
        return;
    }
    routine_ = StartRoutine(ShowRoutine());
}

void WindowWithShowHideAnimators::Close() {
    StopRunning();
    // An inactive window has nothing to hide (and could not run the routine).
    if (!sceneObject().liveInTree()) return;
    // Still drawn while it hides, but the pointer goes to what it uncovers.
    TakePointer(false);
    routine_ = StartRoutine(HideRoutine());
}

// Repeated calls in the same direction return at once. Without that, a second Close would save the
// already cleared flag as the group's own setting, and the next Open would restore false.
void WindowWithShowHideAnimators::TakePointer(bool take) {
    if (take == !passingPointer_) return;
    auto* group = FindComponent<WidgetGroup>();
    if (!group) group = sceneObject().AttachComponent<WidgetGroup>();
    if (!take) blockedBefore_ = group->blocksRaycasts;
    group->blocksRaycasts = take && blockedBefore_;
    passingPointer_ = !take;
}

void WindowWithShowHideAnimators::StopRunning() {
    if (routine_) StopRoutine(routine_);
    routine_ = {};
}

Animator* WindowWithShowHideAnimators::StateMachine() {
    // The search is remembered even when it finds nothing, so an object without an Animator is
    // searched once.
    if (!animatorLooked_) {
        animator_ = FindComponent<Animator>();
        animatorLooked_ = true;
    }
    return animator_.Get();
}

Routine WindowWithShowHideAnimators::ShowRoutine() {
    co_await WaitRealSeconds(DellayFirstShow);
    // Set only after the wait: a Close during it leaves the flag false, and the next Open waits
    // the full delay again.
    IsInitialized = true;
    routine_ = {};
    Shown();
}

void WindowWithShowHideAnimators::Shown() {
    if (Animator* a = StateMachine()) a->SetTrigger("Show");
    SoundControllerInUI::PlayAudioClip(ShowClip);
}

Routine WindowWithShowHideAnimators::HideRoutine() {
    SoundControllerInUI::PlayAudioClip(HideClip);
    if (Animator* a = StateMachine()) a->SetTrigger("Hide");
    co_await WaitRealSeconds(DellayToDesableGO);
    // Cleared before the object goes inactive, so code run by the deactivation already finds
    // IsAnimating false.
    routine_ = {};
    sceneObject().SetLive(false);
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<WindowWithShowHideAnimators> r("WindowWithShowHideAnimators");
    WindowWithShowHideAnimators::AddFields(r);
    return r.Register();
}();
}  // namespace

}  // namespace bt
