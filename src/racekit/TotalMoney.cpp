/*
 * Keeps a money label in step with the player's profile by signal, and each frame shows or hides
 * it according to the window history.
 */
#include "racekit/TotalMoney.h"

#include <fmt/format.h>

#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "ui/WindowsController.h"

namespace bt {

void TotalMoney::SetMoney(int money) {
    if (Text* label = TotalMoneyText.Get()) label->SetText(fmt::format("${}", money));
}

void TotalMoney::Awake() {
    Ref<TotalMoney> self(this);
    moneyChanged_ = PlayerProfile::OnMoneyChanged().Connect([self](int money) {
        if (self) self->SetMoney(money);
    });
    // The signal reports changes only, so the starting amount is read once here.
    SetMoney(PlayerProfile::Money());
}

void TotalMoney::Update() {
    Text* label = TotalMoneyText.Get();
    if (!label) return;
    WindowsController* windows = WindowsController::Instance();
    const bool shown = windows && windows->HasWindowsHistory();
    // Switching off the label's object would take this component with it when both share one
    // object, and Update could not bring the label back; there only the Text is disabled.
    if (&label->sceneObject() == &sceneObject()) {
        label->SetEnabled(shown);
    } else if (label->sceneObject().liveSelf() != shown) {
        label->sceneObject().SetLive(shown);
    }
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<TotalMoney>("TotalMoney")
                                              .Field("TotalMoneyText", &TotalMoney::TotalMoneyText)
                                              .Method("SetMoney", &TotalMoney::SetMoney)
                                              .Register();
}  // namespace

}  // namespace bt
