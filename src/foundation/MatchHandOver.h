#pragma once
// What crosses between the merge scene and the match scene through the save: the fight counter
// that picks the match scene and opponent, the cooldown's start, both fighters' stats, the
// payout waiting to be shown on return, and whether the failed screen offers a retry.

#include "platform/store/SavedValue.h"

namespace bt {

struct MatchHandOver {
    // Fights entered so far (raised as a fight is accepted).
    static constexpr SavedInt kNumberOfRacesUserHasCompleted{"NumberOfRacesUserHasCompleted", 0};
    // The local time the cooldown runs from, in the culture's general pattern; absent reads as
    // now. Accepting a fight and leaving the match scene both start it.
    static constexpr SavedCultureDate kCoolDownTimer{"CoolDownTimer"};
    // Both fighters' stats for the coming fight, stored as the fight panel opens.
    static constexpr SavedInt kPlayerHitPower{"PlayerHitPower", 0};
    static constexpr SavedInt kPlayerHealthValue{"PlayerHealthValue", 0};
    static constexpr SavedInt kPlayerAccuracyValue{"PlayerAccuracyValue", 0};  // 0..100
    static constexpr SavedInt kAiHitPower{"AiHitPower", 0};
    static constexpr SavedInt kAiHealthValue{"AiHealthValue", 0};
    static constexpr SavedInt kAiAccuracyValue{"AiAccuracyValue", 0};  // clamped 0..100
    // Money earned in the last fight, and whether it still waits to be shown and credited.
    static constexpr SavedAmount kDollarGainedFromRace{"DollarGainedFromRace", 0};
    static constexpr SavedFlag kIsRaceCompletedForDollarGainedFromRace{
        "IsRaceCompletedForDollarGainedFromRace", false};
    // The match scene's failed screen offers a retry (set again for every fight).
    static constexpr SavedFlag kShowRetryButton{"ShowRetryButton", true};
};

}  // namespace bt
