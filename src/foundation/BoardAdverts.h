#pragma once
// What the board asks of the advert facade. The facade implements it and registers its live
// one with BoardServices.

#include <functional>

#include "platform/runtime/Component.h"

namespace bt {

class BoardAdverts : public Component {
  public:
    [[nodiscard]] virtual bool IsRewardedAdAvailable() const = 0;
    // The callback gets true once on reward, false on failure.
    virtual void ShowRewardedAd(std::function<void(bool)> onRewarded) = 0;
    virtual void ShowBanner() = 0;
};

}  // namespace bt
