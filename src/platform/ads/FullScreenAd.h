#pragma once
// A loaded full-screen advert of the simulated client: an interstitial, a rewarded or an
// app-open advert. It is shown at most once; its events are raised by the client on the main
// loop, never inside the call that caused them. Handlers may be replaced at any time.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/services/DateTime.h"

namespace bt {

class AdsClient;

class FullScreenAd {
  public:
    // --- what it is
    [[nodiscard]] AdFormat format() const noexcept { return format_; }
    [[nodiscard]] const std::string& adUnitId() const noexcept { return adUnitId_; }
    [[nodiscard]] FillInfo GetFillInfo() const { return response_; }
    [[nodiscard]] DateTime loadedAt() const noexcept { return loadedAt_; }

    // --- showing
    // False once shown or destroyed, or when the client refuses (a refused rewarded advert).
    [[nodiscard]] bool CanShowAd();
    void Show();                                             // interstitial and app-open
    void Show(std::function<void(const Reward&)> onReward);  // rewarded
    void Destroy();
    [[nodiscard]] bool IsShown() const noexcept { return shown_; }
    [[nodiscard]] bool IsDestroyed() const noexcept { return destroyed_; }

    // --- events
    std::function<void(const AdEarning&)> OnRevenue;
    std::function<void()> OnSeen;
    std::function<void()> OnTapped;
    std::function<void()> OnTakeoverOpened;
    std::function<void()> OnTakeoverClosed;
    std::function<void(const AdError&)> OnTakeoverFailed;

    FullScreenAd(AdsClient& client, std::weak_ptr<const bool> clientAlive, AdFormat format,
                 std::string adUnitId, FillInfo response, DateTime loadedAt);

  private:
    friend class AdsClient;
    AdsClient* client_;
    std::weak_ptr<const bool> clientAlive_;  // the client is a world service; ads may outlive it
    AdFormat format_;
    std::string adUnitId_;
    FillInfo response_;
    DateTime loadedAt_;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace bt
