#pragma once
// A banner view of the simulated client: created once for an ad unit at a screen position,
// loaded (and reloaded) with requests, shown and hidden. Its events come on the main loop.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"

namespace bt {

class AdsClient;

class BannerView {
  public:
    // --- loading and showing
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    [[nodiscard]] bool IsVisible() const noexcept { return visible_ && !destroyed_; }
    [[nodiscard]] bool IsLoaded() const noexcept { return loaded_ && !destroyed_; }
    [[nodiscard]] bool IsDestroyed() const noexcept { return destroyed_; }
    [[nodiscard]] AdPosition position() const noexcept { return position_; }
    [[nodiscard]] AdSize size() const noexcept { return size_; }
    [[nodiscard]] const std::string& adUnitId() const noexcept { return adUnitId_; }
    [[nodiscard]] ResponseInfo GetResponseInfo() const { return response_; }

    // --- events
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;

    BannerView(AdsClient& client, std::weak_ptr<const bool> clientAlive, std::string adUnitId,
               AdSize size, AdPosition position);

  private:
    friend class AdsClient;
    AdsClient* client_;
    std::weak_ptr<const bool> clientAlive_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    ResponseInfo response_;
    bool visible_ = true;  // a new view shows whatever it loads, as on the device
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace bt
