/*
 * Guards a loaded advert's calls to its client: the raw pointer is used only after clientAlive_
 * proves the client still exists.
 */
#include "platform/ads/FullScreenAd.h"

#include "platform/ads/AdsClient.h"

namespace bt {

FullScreenAd::FullScreenAd(AdsClient& client, std::weak_ptr<const bool> clientAlive,
                           AdFormat format, std::string adUnitId, FillInfo response,
                           DateTime loadedAt)
    : client_(&client),
      clientAlive_(std::move(clientAlive)),
      format_(format),
      adUnitId_(std::move(adUnitId)),
      response_(std::move(response)),
      loadedAt_(loadedAt) {}

bool FullScreenAd::CanShowAd() {
    if (shown_ || destroyed_ || clientAlive_.expired()) return false;
    return client_->CanShow(*this);
}

void FullScreenAd::Show() {
    Show(nullptr);
}

// Unlike CanShowAd(), this does not test shown_, so the client is also handed an advert that was
// shown before.
void FullScreenAd::Show(std::function<void(const Reward&)> onReward) {
    if (clientAlive_.expired() || destroyed_) return;
    client_->Show(*this, std::move(onReward));
}

// Only marks the advert; the client is not called.
void FullScreenAd::Destroy() {
    destroyed_ = true;
}

}  // namespace bt
