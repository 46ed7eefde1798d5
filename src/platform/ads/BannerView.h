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
    void LoadAd(const AdLoadOptions& request);
    void Show();
    void Hide();
    void Destroy();
    [[nodiscard]] bool IsVisible() const noexcept { return visible_ && !destroyed_; }
    [[nodiscard]] bool IsLoaded() const noexcept { return loaded_ && !destroyed_; }
    [[nodiscard]] bool IsDestroyed() const noexcept { return destroyed_; }
    [[nodiscard]] BannerPlace position() const noexcept { return position_; }
    [[nodiscard]] BannerSize size() const noexcept { return size_; }
    [[nodiscard]] const std::string& adUnitId() const noexcept { return adUnitId_; }
    [[nodiscard]] FillInfo GetFillInfo() const { return response_; }

    // --- events
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void(const AdEarning&)> OnRevenue;
    std::function<void()> OnSeen;
    std::function<void()> OnTapped;
    std::function<void()> OnTakeoverOpened;
    std::function<void()> OnTakeoverClosed;

    BannerView(AdsClient& client, std::weak_ptr<const bool> clientAlive, std::string adUnitId,
               BannerSize size, BannerPlace position);

  private:
    friend class AdsClient;
    AdsClient* client_;
    std::weak_ptr<const bool> clientAlive_;
    std::string adUnitId_;
    BannerSize size_;
    BannerPlace position_;
    FillInfo response_;
    bool visible_ = true;  // a new view shows whatever it loads, as on the device
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace bt
