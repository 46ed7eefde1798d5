/*
 * Turns the lock of the shown content into visible hints and the action of a single button.
 * RefreshButtonState picks one of three cases, switches the holders and hands a look and an action
 * to SetButtonState, which replaces the previous action. A successful purchase runs the refresh
 * again on the same content, so the window moves on to its unlocked case.
 */
#include "ui/WindowWithShopLogic.h"

#include <fmt/format.h>

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bt {

namespace {
void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetLive(shown);
}
void Write(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get()) t->SetText(std::move(text));
}
}  // namespace

void WindowWithShopLogic::RefreshButtonState(std::shared_ptr<LockedContent> content) {
    // Both hints go off first, so each case below turns on only its own and nothing remains from
    // earlier content.
    Show(PriceHolder, false);
    Show(CompleteTrackHolder, false);
    Button* button = SelectButton.Get();
    // The click actions keep this reference instead of a bare pointer and test it before calling
    // into the window.
    Ref<WindowWithShopLogic> self(this);
    // Null content is treated as unlocked, so the button selects.
    if (!content || content->IsUnlocked()) {
        Show(LockedHolder, false);
        SetButtonState(UnlockedState, [self] {
            if (self) self->OnSelect();
        });
        if (button) button->SetInteractable(true);
        return;
    }
    Show(LockedHolder, true);
    if (content->UnlockType() == LockType::ByMoney) {
        Show(PriceHolder, true);
        Write(PriceText, fmt::format("${}", content->Price()));
        SetButtonState(MoneyLockState, [self, content] {
            if (content->TryUnlock() && self) self->RefreshButtonState(content);
        });
        // Affordability is read once per refresh; a later change of money reaches the button with
        // the next one.
        if (button) button->SetInteractable(content->CanUnlock());
        return;
    }
    Show(CompleteTrackHolder, true);
    Write(CompleteTrackText,
          fmt::format("{}: {}", content->UnlockTrackName(), content->UnlockRegimeCaption()));
    SetButtonState(TrackLockState, nullptr);
    if (button) button->SetInteractable(false);
}

void WindowWithShopLogic::SetButtonState(const ButtonState& state, std::function<void()> action) {
    if (Button* button = SelectButton.Get()) {
        // Assigning the connection replaces the previous action; a null action leaves an empty
        // connection, as in the track case.
        selectClick_ = action ? button->AddListener(std::move(action)) : SignalConnection();
        button->colors = state.ColorBlock;
    }
    Write(ButtonText, state.ButtonStr);
}

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<WindowWithShopLogic> r("WindowWithShopLogic");
    WindowWithShopLogic::AddFields(r);
    return r.Register();
}();
}  // namespace

}  // namespace bt
