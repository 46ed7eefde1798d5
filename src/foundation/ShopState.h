#pragma once
// What the shop keeps in the save that other folders read: the part price (the fight's result
// windows and the match scene's payout are measured against it) and the free income upgrades
// left (the tutorial's income step plays only while one is).

#include "platform/store/SavedValue.h"

namespace bt {

struct ShopState {
    static constexpr SavedAmount kInitialPriceBuyPart{"InitialPriceBuyPart", 50};
    static constexpr SavedInt kFreeRevenueBoostAllowed{"FreeRevenueBoostAllowed", 1};
};

}  // namespace bt
