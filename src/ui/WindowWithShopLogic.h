#pragma once
// An animated window with a select button that follows the lock of the content it shows:
// select when unlocked, buy (with the price shown) when money unlocks it, nothing but a hint
// when a track must be won first.

#include <functional>
#include <memory>

#include "platform/runtime/Ref.h"
#include "ui/ButtonState.h"
#include "ui/LockedContent.h"
#include "ui/WindowWithShowHideAnimators.h"

namespace bt {

class Button;
class Text;

class WindowWithShopLogic : public WindowWithShowHideAnimators {
  public:
    // --- scene-file fields
    Ref<SceneObject> LockedHolder;  // shown while the content is locked
    Ref<SceneObject> PriceHolder;   // shown while money unlocks it
    Ref<Text> PriceText;
    Ref<SceneObject> CompleteTrackHolder;  // shown while a track must be won first
    Ref<Text> CompleteTrackText;
    ButtonState UnlockedState;
    ButtonState MoneyLockState;
    ButtonState TrackLockState;
    Ref<Button> SelectButton;
    Ref<Text> ButtonText;

    // --- the select button
    virtual void OnSelect() {}  // the concrete windows choose the content here
    void RefreshButtonState(std::shared_ptr<LockedContent> content);
    void SetButtonState(const ButtonState& state, std::function<void()> action);

    template <class R>
    static R& AddFields(R& r) {
        WindowWithShowHideAnimators::AddFields(r);
        return r.Field("LockedHolder", &WindowWithShopLogic::LockedHolder)
            .Field("PriceHolder", &WindowWithShopLogic::PriceHolder)
            .Field("PriceText", &WindowWithShopLogic::PriceText)
            .Field("CompleteTrackHolder", &WindowWithShopLogic::CompleteTrackHolder)
            .Field("CompleteTrackText", &WindowWithShopLogic::CompleteTrackText)
            .Field("UnlockedState", &WindowWithShopLogic::UnlockedState)
            .Field("MoneyLockState", &WindowWithShopLogic::MoneyLockState)
            .Field("TrackLockState", &WindowWithShopLogic::TrackLockState)
            .Field("SelectButton", &WindowWithShopLogic::SelectButton)
            .Field("ButtonText", &WindowWithShopLogic::ButtonText)
            .Method("OnSelect", &WindowWithShopLogic::OnSelect);
    }

  private:
    SignalConnection selectClick_;  // what the select button does in the shown state
};

}  // namespace bt
