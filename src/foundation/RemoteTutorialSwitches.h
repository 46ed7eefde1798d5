#pragma once
// The tutorial's tuning that remote configuration writes into the save: whether the tap and the
// income steps play, and how long the tap step waits before it counts as done.

#include "platform/store/SavedValue.h"

namespace bt {

struct RemoteTutorialSwitches {
    static constexpr SavedFloat kTapTapTutorialTimer{"TapTapTutorialTimer", 1};  // seconds
    static constexpr SavedFlag kIsTapTapTutorialOn{"IsTapTapTutorialOn", false};
    static constexpr SavedFlag kIsIncomeTutorialOn{"IsIncomeTutorialOn", false};
};

}  // namespace bt
