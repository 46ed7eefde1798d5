/*
 * Turns the stored accuracy stat into the time the power bar's arrow takes for one sweep, which
 * AccuracyBarController asks for on each frame of its sweep.
 */
#include "fight/CharacterSlapAccuracyController.h"

#include <algorithm>

#include "fight/FightStatsSettingController.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

// Interpolates between the two times: a stat of 50 gives 0.6 + 1.0 * 0.5 = 1.1 s. The clamp holds
// a stat above 100 at the maximum time.
float CharacterSlapAccuracyController::CurrentAccuracy() const {
    return minimumAccuracyTime + (maximumAccuracyTime - minimumAccuracyTime) *
                                     std::clamp(_currentAccuracyPercent, 0.0f, 1.0f);
}

void CharacterSlapAccuracyController::Start() {
    const int stat = isPlayerStats ? FightStatsSettingController::PlayerAccuracyValue()
                                   : FightStatsSettingController::AiAccuracyValue();
    // The cast comes before the division, as integers would turn 50 / 100 into 0.
    _currentAccuracyPercent = static_cast<float>(stat) / 100.0f;
}

namespace {
using C = CharacterSlapAccuracyController;
[[maybe_unused]] const bool kRegistered =
    Reflect<C>("CharacterSlapAccuracyController")
        .Field("isPlayerStats", &C::isPlayerStats)
        .Field("minimumAccuracyTime", &C::minimumAccuracyTime)
        .Field("maximumAccuracyTime", &C::maximumAccuracyTime)
        .Field("_currentAccuracyPercent", &C::_currentAccuracyPercent)
        .Property("CurrentAccuracy", &C::CurrentAccuracy)
        .Register();
}  // namespace

}  // namespace bt
