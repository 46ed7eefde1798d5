/*
 * Loads a full-screen advert, counts down to it, shows it and loads the next. A successful load
 * starts the countdown routine; when it is due, the routine signals the board and schedules the
 * show one second later. Closing the advert, or a failure to open it, begins the next load. The
 * interval is read from the save at each restart, so a remote change takes effect there. The
 * static IsInterShowing is shared with the board, so each path that refuses or ends a scheduled
 * show has to clear it.
 */
#include "services/InterstitialAdController.h"

#include <fmt/format.h>

#include "foundation/BoardServices.h"
#include "foundation/TutorialProgress.h"
#include "platform/ads/AdsClient.h"
#include "platform/racing/RaceHost.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"
#include "platform/services/NumberFormat.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/FBAnalytics.h"

namespace bt {

float InterstitialAdController::RemoteInterstitialTimer() const {
    // A value stored before the bounds held is read within them.
    return FBAnalytics::BoundedInterstitialInterval(FBAnalytics::kRemoteInterstitialTimer.Get());
}

void InterstitialAdController::Start() {
    IsInterShowing = false;
}

void InterstitialAdController::Update() {
    if (Text* label = timer.Get()) label->SetText(NumberFormat::FormatGeneral(interstitialTimer));
}

void InterstitialAdController::InitializeInterstitialAds() {
    // Sets the number for the label only; no countdown runs until the load below succeeds.
    interstitialTimer = RemoteInterstitialTimer();
    UpdateAdStatus(false);
    LoadInterstitialAd();
}

void InterstitialAdController::UpdateAdStatus(bool loaded) {
    isInterstitialLoaded = loaded;
    if (Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(loaded);
}

void InterstitialAdController::LoadInterstitialAd() {
    Ref<InterstitialAdController> self(this);
    _interstitialRetryAttempt.LoadFullScreen(
        *this, AdFormat::Interstitial, adUnitId, _interstitialAd,
        {"Loading the interstitial ad.", "interstitial ad failed to load an ad with error : ",
         "Interstitial ad loaded with response : "},
        [self] { self->UpdateAdStatus(false); },
        [self](std::shared_ptr<FullScreenAd> ad) {
            self->UpdateAdStatus(true);
            // Done before the move below, which leaves ad empty. The countdown restarts last, when
            // the advert it is to show is in place.
            self->RegisterEventHandlers(*ad);
            self->_interstitialAd = std::move(ad);
            self->RestartCountdown();
        });
}

void InterstitialAdController::RestartCountdown() {
    // The old routine is stopped first because each one subtracts from the same interstitialTimer;
    // two at once would run it down at double speed.
    if (_adRoutine) StopRoutine(_adRoutine);
    _adRoutine = {};
    interstitialTimer = RemoteInterstitialTimer();
    // At 0 or below no routine starts, so no show comes from a countdown.
    if (interstitialTimer > 0) _adRoutine = StartRoutine(Countdown());
}

void InterstitialAdController::ShowInterstitialAdWithTimer() {
    interstitialTimer = RemoteInterstitialTimer();
    if (!isInterstitialLoaded) {
        LoadInterstitialAd();  // the countdown restarts when it loads
        return;
    }
    RestartCountdown();
}

Routine InterstitialAdController::Countdown() {
    while (true) {
        // Below 0 it is due; a loaded race track or car race holds it until it is gone.
        if (interstitialTimer >= 0 || HeldBy || RaceHost::Current()) {
            // Time runs on during a hold: a 30-second timer held for 50 seconds stands near -20,
            // and the show becomes due on the first frame after the hold ends.
            interstitialTimer -= Time::frameSeconds();
            co_await NextFrame();
            continue;
        }
        interstitialTimer = 0;
        // A show the delayed step would refuse is not started: it would only break a drag
        // and lock the board for a second.
        if (ShowsWhenDue()) ShowInterstitialAd();
        interstitialTimer = RemoteInterstitialTimer();
        // This routine is ending and hands over to a new one, so its handle is dropped. If the new
        // interval is 0 or below, the handle stays empty and RestartCountdown has nothing to stop.
        _adRoutine = {};
        if (interstitialTimer > 0) _adRoutine = StartRoutine(Countdown());
        co_return;
    }
}

void InterstitialAdController::ShowInterstitialAd() {
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    // Listeners run while IsInterShowing is still false; the flag goes up only after they return.
    OnInterShowing.Invoke();
    IsInterShowing = true;
    // The delayed step is found by this text, so it has to match the method name registered at the
    // end.
    CallLater("ShowInterstitialAdWithDelay", 1);
}

// An interval of 0 passes although it starts no countdown, so a direct ShowInterstitialAd can
// still show at 0; -1 refuses.
bool InterstitialAdController::ShowsWhenDue() const {
    return RemoteInterstitialTimer() >= 0 && TutorialProgress::kIsRaceTutorialCompleted.Get();
}

void InterstitialAdController::ShowInterstitialAdWithDelay() {
    Log::Info("Showing interstitial ad.");
    // Asked again because the saved interval or the tutorial flag may have changed during the
    // second, and because a direct ShowInterstitialAd does not ask at all.
    if (!ShowsWhenDue()) {
        IsInterShowing = false;
        return;
    }
    // A load started during the second may have dropped the advert: then nothing shows, and
    // the board must not stay locked.
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
        IsInterShowing = false;
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    _interstitialAd->Show();
}

void InterstitialAdController::RegisterEventHandlers(FullScreenAd& ad) {
    Ref<InterstitialAdController> self(this);
    IsInterShowing = false;
    // This handler and the next three touch only the static flag and the log, so they need no Ref;
    // the closing and failure handlers reload, so they check that the controller is alive.
    ad.OnRevenue = [](const AdEarning& v) {
        IsInterShowing = false;
        Log::Info(fmt::format("Interstitial ad paid {0} {1}.", v.value, v.currencyCode));
    };
    ad.OnSeen = [] {
        IsInterShowing = false;
        Log::Info("Interstitial ad recorded an impression.");
    };
    ad.OnTapped = [] {
        IsInterShowing = false;
        Log::Info("Interstitial ad was clicked.");
    };
    ad.OnTakeoverOpened = [] {
        IsInterShowing = false;
        Log::Info("Interstitial ad full screen content opened.");
    };
    ad.OnTakeoverClosed = [self] {
        // Cleared before the check on self, so the board is unlocked even if the controller has
        // been destroyed while the advert was open.
        IsInterShowing = false;
        if (!self) return;
        self->UpdateAdStatus(false);
        Log::Info("Interstitial ad full screen content closed.");
        self->LoadInterstitialAd();
    };
    ad.OnTakeoverFailed = [self](const AdError& error) {
        IsInterShowing = false;
        if (!self) return;
        self->UpdateAdStatus(false);
        Log::Error("Interstitial ad failed to open full screen content with error : " +
                   error.GetMessage());
        self->LoadInterstitialAd();
    };
}

namespace {
// The board gets the addresses of the static flag and signal, so it sees changes directly and
// needs no controller to exist.
[[maybe_unused]] const bool kOnBoard = BoardServices::SetInterstitial(
    &InterstitialAdController::IsInterShowing, &InterstitialAdController::OnInterShowing);

[[maybe_unused]] const bool kRegistered =
    Reflect<InterstitialAdController>("InterstitialAdController")
        .Field("adUnitId", &InterstitialAdController::adUnitId)
        .Field("toggle", &InterstitialAdController::toggle)
        .Field("timer", &InterstitialAdController::timer)
        .Field("isInterstitialLoaded", &InterstitialAdController::isInterstitialLoaded)
        .Field("interstitialTimer", &InterstitialAdController::interstitialTimer)
        .Field("_interstitialRetryAttempt", &InterstitialAdController::_interstitialRetryAttempt)
        .Property("RemoteInterstitialTimer", &InterstitialAdController::RemoteInterstitialTimer)
        .Property("IsInterShowing",
                  [](const InterstitialAdController&) {
                      return InterstitialAdController::IsInterShowing;
                  })
        .Method("InitializeInterstitialAds", &InterstitialAdController::InitializeInterstitialAds)
        .Method("UpdateAdStatus", &InterstitialAdController::UpdateAdStatus)
        .Method("LoadInterstitialAd", &InterstitialAdController::LoadInterstitialAd)
        .Method("ShowInterstitialAdWithTimer",
                &InterstitialAdController::ShowInterstitialAdWithTimer)
        .Method("ShowInterstitialAd", &InterstitialAdController::ShowInterstitialAd)
        .Method("ShowInterstitialAdWithDelay",
                &InterstitialAdController::ShowInterstitialAdWithDelay)
        .Register();
}  // namespace

}  // namespace bt
