/*
 * Loads a banner and shows it as soon as it arrives. InitializeBannerAds creates the view when
 * needed and requests an advert; the view's callbacks then record the outcome in _isBannerLoaded
 * and either show the banner or schedule a retry. ShowBanner starts a load itself when there is
 * nothing to show, so it may be called before any load. isBannerShowing_ keeps repeated calls from
 * showing the view twice.
 */
#include "services/BannerAdController.h"

#include <fmt/format.h>

#include "platform/ads/AdsClient.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"
#include "platform/ui/Toggle.h"

namespace bt {

void BannerAdController::InitializeBannerAds() {
    // An existing view is reused with its handlers attached, so a repeated call only sends a new
    // request.
    if (!_bannerView) CreateBannerView();
    Log::Info("Loading banner ad.");
    _bannerView->LoadAd(AdLoadOptions{});
}

void BannerAdController::CreateBannerView() {
    Log::Info("Creating banner view");
    // This method can also be called by name while a view exists, so the old one is destroyed
    // before it is replaced.
    DestroyAd();
    // bannerPosition is cast straight to BannerPlace, so it must hold one of that enum's values.
    _bannerView = AdsClient::Get().CreateBannerView(adUnitId, BannerSize::Banner(),
                                                    static_cast<BannerPlace>(bannerPosition));
    ListenToAdEvents();
}

void BannerAdController::DestroyAd() {
    if (!_bannerView) return;
    Log::Info("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
    isBannerShowing_ = false;
}

void BannerAdController::ShowBanner() {
    // Both tests are needed: DestroyAd drops the view but leaves _isBannerLoaded as it was.
    if (_isBannerLoaded && _bannerView) {
        if (isBannerShowing_) return;
        isBannerShowing_ = true;
        _bannerView->Show();
    } else {
        isBannerShowing_ = false;
        InitializeBannerAds();
    }
}

void BannerAdController::HideBanner() {
    if (!_bannerView) return;
    isBannerShowing_ = false;
    _bannerView->Hide();
}

void BannerAdController::ShowLoaded(bool loaded) {
    if (Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(loaded);
}

// The handlers capture a Ref instead of this and test it first, because the view may report after
// the component is gone.
void BannerAdController::ListenToAdEvents() {
    Ref<BannerAdController> self(this);
    BannerView& view = *_bannerView;
    view.OnBannerAdLoaded = [self] {
        if (!self) return;
        self->_isBannerLoaded = true;
        self->ShowLoaded(true);
        // _isBannerLoaded must already be true here, or ShowBanner would take its other branch and
        // request another advert.
        self->ShowBanner();
        self->_bannerRetryAttempt.Succeeded();
        std::string response = self->_bannerView ? self->_bannerView->GetFillInfo().ToString() : "";
        Log::Info("Banner view loaded an ad with response : " + response);
    };
    view.OnBannerAdLoadFailed = [self](const AdError& error) {
        if (!self) return;
        // With the flag false, a ShowBanner call before the retry is due sends a request at once.
        self->_isBannerLoaded = false;
        self->ShowLoaded(false);
        self->_bannerRetryAttempt.Failed(*self);
        Log::Error("Banner view failed to load an ad with error : " + error.GetMessage());
    };
    // This handler and those below only log, so they capture nothing and need no owner test.
    view.OnRevenue = [](const AdEarning& v) {
        Log::Info(fmt::format("Banner view paid {0} {1}.", v.value, v.currencyCode));
    };
    view.OnSeen = [] { Log::Info("Banner view recorded an impression."); };
    view.OnTapped = [] { Log::Info("Banner view was clicked."); };
    view.OnTakeoverOpened = [] { Log::Info("Banner view full screen content opened."); };
    view.OnTakeoverClosed = [] { Log::Info("Banner view full screen content closed."); };
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<BannerAdController>("BannerAdController")
        .Field("toggle", &BannerAdController::toggle)
        .Field("adUnitId", &BannerAdController::adUnitId)
        .Field("bannerPosition", &BannerAdController::bannerPosition)
        .Field("_isBannerLoaded", &BannerAdController::_isBannerLoaded)
        .Field("_bannerRetryAttempt", &BannerAdController::_bannerRetryAttempt)
        .Property("IsBannerShowing", &BannerAdController::IsBannerShowing)
        .Method("InitializeBannerAds", &BannerAdController::InitializeBannerAds)
        .Method("CreateBannerView", &BannerAdController::CreateBannerView)
        .Method("DestroyAd", &BannerAdController::DestroyAd)
        .Method("ShowBanner", &BannerAdController::ShowBanner)
        .Method("HideBanner", &BannerAdController::HideBanner)
        .Register();
}  // namespace

}  // namespace bt
