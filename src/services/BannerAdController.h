#pragma once
// The banner format: one banner view, created once and reloaded; every load shows it.

#include <memory>
#include <string>

#include "platform/ads/BannerView.h"
#include "platform/runtime/Component.h"
#include "services/AdLoadRetry.h"

namespace bt {

class Toggle;

class BannerAdController : public Component {
  public:
    // --- scene-file fields
    Ref<Toggle> toggle;  // optional status toggle: on after a load, off after a failure
    std::string adUnitId = "ca-app-pub-3940256099942544/6300978111";
    int bannerPosition = static_cast<int>(BannerPlace::Bottom);  // BannerPlace

    // --- operations
    void InitializeBannerAds();  // also the retry timer's target
    void CreateBannerView();
    void DestroyAd();
    void ShowBanner();
    void HideBanner();
    [[nodiscard]] bool IsBannerShowing() const noexcept { return isBannerShowing_; }

    // --- state
    std::shared_ptr<BannerView> _bannerView;
    bool _isBannerLoaded = false;
    AdLoadRetry _bannerRetryAttempt{0.1f, "InitializeBannerAds"};

  private:
    void ListenToAdEvents();
    void ShowLoaded(bool loaded);  // the status toggle
    bool isBannerShowing_ = false;
};

}  // namespace bt
