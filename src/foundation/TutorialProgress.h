#pragma once
// The tutorial's progress in the save, which much of the game reads: the current step (the gate
// of the merge scene), whether the sequence is over, and the fight tutorial's state (no
// rewarded video and no interstitial until it is done).

#include "platform/store/SavedValue.h"

namespace bt {

struct TutorialProgress {
    static constexpr SavedInt kCurrentStep{"CurrentStep", 0};
    static constexpr SavedFlag kIsTutorialCompleted{"IsTutorialCompleted", false};
    static constexpr SavedFlag kIsRaceTutorialReadyToShow{"IsRaceTutorialReadyToShow", false};
    static constexpr SavedFlag kIsRaceTutorialCompleted{"IsRaceTutorialCompleted", false};
};

}  // namespace bt
