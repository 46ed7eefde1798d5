/*
 * Shows or hides a driving panel by the player's control scheme. Awake subscribes to changes of
 * the scheme and applies the current one at once; later changes come through the same
 * ApplyControlType.
 */
#include "racekit/ControlUI.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Application.h"
#include "racekit/GameController.h"

namespace bt {

[[maybe_unused]] const bool kControlUIRegistered =
    Reflect<ControlUI>("ControlUI")
        .Field("ShowControlType", &ControlUI::ShowControlType)
        .Field("ShowOnlyOnMobile", &ControlUI::ShowOnlyOnMobile)
        .Field("horizontal", &ControlUI::horizontal)
        .Field("vertical", &ControlUI::vertical)
        .Method("SetHorizontal", &ControlUI::SetHorizontal)
        .Method("SetVertical", &ControlUI::SetVertical)
        .Method("SetHandBrake", &ControlUI::SetHandBrake)
        .Register();

Vehicle* ControlUI::ControlledCar() {
    return GameController::PlayerCar();
}

void ControlUI::Awake() {
    Ref<ControlUI> self(this);
    // The connection is not dropped when the panel is hidden, as the signal is what shows it
    // again.
    controlTypeChanged_ = GameOptions::OnControlTypeChanged().Connect([self](ControlType t) {
        if (self) self->ApplyControlType(t);
    });
    ApplyControlType(GameOptions::CurrentControlType());
}

void ControlUI::ApplyControlType(ControlType type) {
    bool mine = type == ShowControlType;
    gameObject().SetActive(mine);
    if (mine) OnScreenControl::SetCurrent(this);
}

void ControlUI::OnEnable() {
    // Checked at each activation, because ApplyControlType activates a matching panel without
    // looking at the platform.
    if (ShowOnlyOnMobile && !Application::IsMobilePlatform()) gameObject().SetActive(false);
}

}  // namespace bt
