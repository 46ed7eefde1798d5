/*
 * Holds a fighter's health and passes each change on to its display. Start must run before the
 * first hit: it loads the health and gives the display the full value against which its bars are
 * measured.
 */
#include "fight/CharacterHealthController.h"

#include "fight/CharacterUIStatController.h"
#include "fight/FightStatsSettingController.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

void CharacterHealthController::Start() {
    currentHealth =
        static_cast<float>(isPlayerStats ? FightStatsSettingController::PlayerHealthValue()
                                         : FightStatsSettingController::AiHealthValue());
    if (CharacterUIStatController* ui = characterUIStatController.Get())
        ui->SetHealthValue(currentHealth);
}

void CharacterHealthController::DecreaseHealth(float decreaseHealth) {
    const float left = currentHealth - decreaseHealth;
    // Stops at 0, so IsAlive turns false on an exact or an excessive hit. A hit of 30 on a health
    // of 20 leaves 0, while the display still gets the full 30 as damage.
    currentHealth = left <= 0 ? 0 : left;
    if (CharacterUIStatController* ui = characterUIStatController.Get()) {
        ui->DecreaseHealth(currentHealth, decreaseHealth);
    }
}

namespace {
using C = CharacterHealthController;
[[maybe_unused]] const bool kRegistered =
    Reflect<C>("CharacterHealthController")
        .Field("isPlayerStats", &C::isPlayerStats)
        .Field("currentHealth", &C::currentHealth)
        .Field("characterUIStatController", &C::characterUIStatController)
        .Method("DecreaseHealth", &C::DecreaseHealth)
        .Method("IsAlive", &C::IsAlive)
        .Register();
}  // namespace

}  // namespace bt
