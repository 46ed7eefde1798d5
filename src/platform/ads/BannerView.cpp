/*
 * Keeps a banner's visible and destroyed flags and passes load requests to the client, whose raw
 * pointer may be followed only while clientAlive_ has not expired.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/AdsClient.h"

namespace bt {

BannerView::BannerView(AdsClient& client, std::weak_ptr<const bool> clientAlive,
                       std::string adUnitId, BannerSize size, BannerPlace position)
    : client_(&client),
      clientAlive_(std::move(clientAlive)),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position) {}

void BannerView::LoadAd(const AdLoadOptions&) {
    if (destroyed_ || clientAlive_.expired()) return;
    client_->LoadBanner(*this);
}

void BannerView::Show() {
    visible_ = true;
}
void BannerView::Hide() {
    visible_ = false;
}

// Final: no member here clears destroyed_, so a later Show() still leaves IsVisible() false.
void BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
}

}  // namespace bt
