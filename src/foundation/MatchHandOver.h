#pragma once
// What crosses between the merge scene and the match scene through the save: the fight counter
// that picks the match scene and opponent, the payout waiting to be shown on return, and
// whether the failed screen offers a retry.

#include "platform/store/SavedValue.h"

namespace bt {

struct MatchHandOver {
    // Fights entered so far (raised as a fight is accepted).
    static constexpr SavedInt kNumberOfRacesUserHasCompleted{"NumberOfRacesUserHasCompleted", 0};
    // Money earned in the last fight, and whether it still waits to be shown and credited.
    static constexpr SavedAmount kDollarGainedFromRace{"DollarGainedFromRace", 0};
    static constexpr SavedFlag kIsRaceCompletedForDollarGainedFromRace{
        "IsRaceCompletedForDollarGainedFromRace", false};
    // The match scene's failed screen offers a retry (set again for every fight).
    static constexpr SavedFlag kShowRetryButton{"ShowRetryButton", true};
};

}  // namespace bt
