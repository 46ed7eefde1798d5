#pragma once
// The app-open format: a full-screen advert at cold start (between the end of advert
// initialisation and the merge scene's load) and whenever the app returns to the foreground,
// while the loaded advert is less than 4 hours old.

#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/runtime/Component.h"
#include "platform/services/DateTime.h"
#include "services/AdLoadRetry.h"

namespace bt {

class OpenAppAdController : public Component {
  public:
    static constexpr double kExpirySeconds = 4 * 3600.0;

    // --- scene-file fields
    std::string adUnitId = "ca-app-pub-3940256099942544/9257395921";

    // --- operations
    void LoadAppOpenAd();  // also the retry timer's target
    [[nodiscard]] bool IsAdAvailable() const;
    void OnAppStateChanged(AppState state);
    void ShowAppOpenAd();

    // --- state
    std::shared_ptr<FullScreenAd> _appOpenAd;
    DateTime _expireTime;
    AdLoadRetry _openAppAdRetryAttempt{0.1f, "LoadAppOpenAd"};
    bool _isOpenAdShowFromColdStart = false;

    void Awake() override;
    void OnDestroy() override;

  private:
    void RegisterReloadHandlers(FullScreenAd& ad);
    int appStateListener_ = 0;
};

}  // namespace bt
