#pragma once
// The shop's part price in the save: the shop grows it, and the fight's result windows and the
// match scene's payout are measured against it.

#include "platform/store/SavedValue.h"

namespace bt {

struct ShopPrices {
    static constexpr SavedAmount kInitialPriceBuyPart{"InitialPriceBuyPart", 50};
};

}  // namespace bt
