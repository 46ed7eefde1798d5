/*
 * Loads an app-open advert, shows it once at cold start and later when the app comes back to the
 * foreground. Each load sets an expiry time, attaches the handlers and only then stores the
 * advert; closing it, or a failure to open, loads the next. Awake subscribes to app state changes
 * through the ads client, and OnDestroy ends that subscription.
 */
#include "services/OpenAppAdController.h"

#include "platform/ads/AdsClient.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "services/AdController.h"

namespace bt {

void OpenAppAdController::Awake() {
    _isOpenAdShowFromColdStart = false;
    Ref<OpenAppAdController> self(this);
    appStateListener_ = AdsClient::Get().AddAppStateListener([self](AppState state) {
        if (self) self->OnAppStateChanged(state);
    });
}

void OpenAppAdController::OnDestroy() {
    // An id of 0 means no subscription, so destroying a component whose Awake never ran removes
    // nothing.
    if (appStateListener_ != 0)
        world().Service<AdsClient>().RemoveAppStateListener(appStateListener_);
    appStateListener_ = 0;
}

bool OpenAppAdController::IsAdAvailable() const {
    // The comparison is strict: an advert loaded at 10:00 counts as available until just before
    // 14:00, and no longer at 14:00 itself.
    return _appOpenAd && _appOpenAd->CanShowAd() && Clock::Now() < _expireTime;
}

void OpenAppAdController::LoadAppOpenAd() {
    Ref<OpenAppAdController> self(this);
    _openAppAdRetryAttempt.LoadFullScreen(
        *this, AdFormat::AppOpen, adUnitId, _appOpenAd,
        {"Loading the app open ad.",
         "app open ad failed to load an ad with error : ", "App open ad loaded with response : "},
        nullptr, [self](std::shared_ptr<FullScreenAd> ad) {
            self->_expireTime = Clock::Now().AddSeconds(kExpirySeconds);
            self->RegisterReloadHandlers(*ad);
            self->_appOpenAd = std::move(ad);
            AdController* controller = AdController::Instance.Get();
            if (controller && !controller->isMergeSceneLoaded &&
                !self->_isOpenAdShowFromColdStart) {
                // Set before showing, because closing the advert loads another and comes back
                // through this callback; with the flag up, that one is kept for a return to the
                // foreground instead of opening at once.
                self->_isOpenAdShowFromColdStart = true;
                self->ShowAppOpenAd();
            }
        });
}

void OpenAppAdController::OnAppStateChanged(AppState state) {
    Log::Info("App State changed to : " + std::string(AppStateName(state)));
    // The age limit is applied here through IsAdAvailable; ShowAppOpenAd itself asks only whether
    // the advert can be shown.
    if (state == AppState::Foreground && IsAdAvailable()) ShowAppOpenAd();
}

void OpenAppAdController::ShowAppOpenAd() {
    if (!_appOpenAd || !_appOpenAd->CanShowAd()) {
        Log::Error("App open ad is not ready yet.");
        return;
    }
    Log::Info("Showing app open ad.");
    _appOpenAd->Show();
}

void OpenAppAdController::RegisterReloadHandlers(FullScreenAd& ad) {
    Ref<OpenAppAdController> self(this);
    ad.OnTakeoverOpened = [] { Log::Info("App open ad full screen content opened."); };
    ad.OnTakeoverClosed = [self] {
        Log::Info("App open ad full screen content closed.");
        if (self) self->LoadAppOpenAd();
    };
    // A failed opening also loads a new advert, so a later return to the foreground can have one
    // to show.
    ad.OnTakeoverFailed = [self](const AdError& error) {
        Log::Error("App open ad failed to open full screen content with error : " +
                   error.GetMessage());
        if (self) self->LoadAppOpenAd();
    };
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<OpenAppAdController>("OpenAppAdController")
        .Field("adUnitId", &OpenAppAdController::adUnitId)
        .Field("_openAppAdRetryAttempt", &OpenAppAdController::_openAppAdRetryAttempt)
        .Field("_isOpenAdShowFromColdStart", &OpenAppAdController::_isOpenAdShowFromColdStart)
        .Property("IsAdAvailable", &OpenAppAdController::IsAdAvailable)
        .Method("LoadAppOpenAd", &OpenAppAdController::LoadAppOpenAd)
        .Method("ShowAppOpenAd", &OpenAppAdController::ShowAppOpenAd)
        .Register();
}  // namespace

}  // namespace bt
