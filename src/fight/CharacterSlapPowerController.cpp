/*
 * Loads a fighter's hit power, which scales both the number on its power bar and the damage of its
 * slap.
 */
#include "fight/CharacterSlapPowerController.h"

#include "fight/FightStatsSettingController.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

// Until this has run currentPower keeps its initial value, 0 by default, and a slap landing then
// would do no damage.
void CharacterSlapPowerController::Start() {
    currentPower = static_cast<float>(isPlayerStats ? FightStatsSettingController::PlayerHitPower()
                                                    : FightStatsSettingController::AiHitPower());
}

namespace {
using C = CharacterSlapPowerController;
[[maybe_unused]] const bool kRegistered = Reflect<C>("CharacterSlapPowerController")
                                              .Field("isPlayerStats", &C::isPlayerStats)
                                              .Field("currentPower", &C::currentPower)
                                              .Register();
}  // namespace

}  // namespace bt
