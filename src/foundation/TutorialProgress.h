#pragma once
// The tutorial's progress that the adverts wait for: no rewarded video and no interstitial
// until the fight tutorial is done.

#include "platform/store/SavedValue.h"

namespace bt {

struct TutorialProgress {
    static constexpr SavedFlag kIsRaceTutorialCompleted{"IsRaceTutorialCompleted", false};
};

}  // namespace bt
