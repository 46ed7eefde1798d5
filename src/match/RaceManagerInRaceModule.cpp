/*
 * Ends a match and hands its result on. The claim buttons report the outcome, work out a payout
 * and finish in Leave, which stores it with a flag and reloads through LevelManager; RestartLevel
 * reloads too but stores no payout. The race number is fixed in Start and used for the events that
 * follow, while the payout and flag are kept in MatchHandOver, not in the component.
 */
#include "match/RaceManagerInRaceModule.h"

#include "fight/LevelManager.h"
#include "fight/RaceManager.h"
#include "foundation/MatchHandOver.h"
#include "foundation/ShopState.h"
#include "match/LevelCompleteFinalMomentumUIController.h"
#include "platform/audio/SoundEffects.h"
#include "platform/runtime/TypeRegistry.h"
#include "services/AdController.h"
#include "services/FBAnalytics.h"

namespace bt {

// The stored price as it is, unlike the method of this name in
// LevelCompleteFinalMomentumUIController, which multiplies it by 3.5.
double RaceManagerInRaceModule::InitialPriceBuyPart() {
    return ShopState::kInitialPriceBuyPart.Get();
}
double RaceManagerInRaceModule::DollarGainedFromRace() {
    return MatchHandOver::kDollarGainedFromRace.Get();
}
void RaceManagerInRaceModule::SetDollarGainedFromRace(double value) {
    MatchHandOver::kDollarGainedFromRace.Set(value);
}
bool RaceManagerInRaceModule::IsRaceCompletedForDollarGainedFromRace() {
    return MatchHandOver::kIsRaceCompletedForDollarGainedFromRace.Get();
}
void RaceManagerInRaceModule::SetIsRaceCompletedForDollarGainedFromRace(bool value) {
    MatchHandOver::kIsRaceCompletedForDollarGainedFromRace.Set(value);
}
int RaceManagerInRaceModule::NumberOfRacesUserHasCompleted() {
    return RaceManager::NumberOfRacesUserHasCompleted();
}

void RaceManagerInRaceModule::Start() {
    // One less than the counter, so counter 5 is reported as 4. Held in a field so that later
    // events carry the same number as the start event even if the counter changes.
    _NumberOfRacesUserHasCompleted = NumberOfRacesUserHasCompleted() - 1;
    if (FBAnalytics* analytics = FBAnalytics::ins.Get()) {
        analytics->OnRaceStartEvent(_NumberOfRacesUserHasCompleted);
    }
}

void RaceManagerInRaceModule::Leave(double payout) {
    // Payout, flag and cool-down are written before the reload is requested, so they are in place
    // for whatever loads next. Without a LevelManager they are still stored, but no reload
    // follows.
    SetDollarGainedFromRace(payout);
    SetIsRaceCompletedForDollarGainedFromRace(true);
    RaceManager::MarkCoolDownStart();
    if (LevelManager* levels = levelManager.Get()) levels->ReloadScene();
}

void RaceManagerInRaceModule::OnClickRaceIsCompletedButton(bool isWin) {
    SoundEffects::Play("claim");
    if (FBAnalytics* analytics = FBAnalytics::ins.Get()) {
        if (isWin) {
            analytics->OnRaceCompletedEvent(_NumberOfRacesUserHasCompleted);
        } else {
            analytics->OnRaceLostEvent(_NumberOfRacesUserHasCompleted);
        }
    }
    // Stored, read back, then scaled: the payout is what the text round trip gives.
    SetDollarGainedFromRace(InitialPriceBuyPart());
    const double factor = isWin ? kWinFactor : static_cast<double>(kLossFactor);
    // Leave overwrites the unscaled price stored above with the scaled amount.
    Leave(DollarGainedFromRace() * factor);
}

void RaceManagerInRaceModule::OnClickRaceIsCompletedButtonWithRV() {
    if (FBAnalytics* analytics = FBAnalytics::ins.Get()) {
        // Reported at the press, so the win is counted whether or not the video is earned.
        analytics->OnRaceCompletedEvent(_NumberOfRacesUserHasCompleted);
    }
    LevelCompleteFinalMomentumUIController* window = finalMomentumUIController.Get();
    // Frozen before the video is requested, so the multiplier read in the callback is the one
    // under the needle at the press.
    if (window) window->stop = true;
    AdController* ads = AdController::Instance.Get();
    if (!ads) return;
    Ref<RaceManagerInRaceModule> self(this);
    Ref<LevelCompleteFinalMomentumUIController> needle(window);
    ads->ShowRewardedAd([self, needle](bool earned) {
        RaceManagerInRaceModule* me = self.Get();
        if (!me) return;
        const double base = InitialPriceBuyPart() * kWinFactor;
        const LevelCompleteFinalMomentumUIController* w = needle.Get();
        // An unearned video or a vanished window still pays the plain win reward: with a base of
        // 350 and a multiplier of 3, an earned video pays 1050, otherwise 350.
        const double multiplier = earned && w ? static_cast<double>(w->multiplierValue) : 1.0;
        me->Leave(base * multiplier);
    });
}

void RaceManagerInRaceModule::RestartLevel() {
    if (FBAnalytics* analytics = FBAnalytics::ins.Get()) {
        // A retry is reported as a loss of the current race.
        analytics->OnRaceLostEvent(_NumberOfRacesUserHasCompleted);
    }
    LevelManager* levels = levelManager.Get();
    // The scene name has to be in place before ReloadScene is called below.
    if (levels) levels->sceneName = myName;
    RaceManager::MarkCoolDownStart();
    if (levels) levels->ReloadScene();
}

namespace {
using R = RaceManagerInRaceModule;
[[maybe_unused]] const bool kRegistered =
    Reflect<R>("RaceManagerInRaceModule")
        .Field("levelManager", &R::levelManager)
        .Field("_NumberOfRacesUserHasCompleted", &R::_NumberOfRacesUserHasCompleted)
        .Field("myName", &R::myName)
        .Field("finalMomentumUIController", &R::finalMomentumUIController)
        .Property("InitialPriceBuyPart", [](const R&) { return R::InitialPriceBuyPart(); })
        .Property(
            "DollarGainedFromRace", [](const R&) { return R::DollarGainedFromRace(); },
            [](R&, double v) { R::SetDollarGainedFromRace(v); })
        .Property(
            "IsRaceCompletedForDollarGainedFromRace",
            [](const R&) { return R::IsRaceCompletedForDollarGainedFromRace(); },
            [](R&, bool v) { R::SetIsRaceCompletedForDollarGainedFromRace(v); })
        .Property("NumberOfRacesUserHasCompleted",
                  [](const R&) { return R::NumberOfRacesUserHasCompleted(); })
        .Method("OnClickRaceIsCompletedButton", &R::OnClickRaceIsCompletedButton)
        .Method("OnClickRaceIsCompletedButtonWithRV", &R::OnClickRaceIsCompletedButtonWithRV)
        .Method("RestartLevel", &R::RestartLevel)
        .Register();
}  // namespace

}  // namespace bt
