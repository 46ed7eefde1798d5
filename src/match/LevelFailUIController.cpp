/*
 * Drives the retry offer after a loss. Update mirrors a stored flag and the ad state onto the
 * button; a click asks for a rewarded video, and an earned one leads to ApplyRetry, which
 * withdraws the offer, raises the stored health and has RaceManagerInRaceModule restart the match.
 * The flag is set again by an accepted fight and by LoadRaceTracksManager.
 */
#include "match/LevelFailUIController.h"

#include <cmath>

#include "fight/FightStatsSettingController.h"
#include "fight/RaceManager.h"
#include "foundation/MatchHandOver.h"
#include "match/RaceManagerInRaceModule.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "services/AdController.h"

namespace bt {

bool LevelFailUIController::ShowRetryButton() {
    return MatchHandOver::kShowRetryButton.Get();
}
void LevelFailUIController::SetShowRetryButton(bool value) {
    MatchHandOver::kShowRetryButton.Set(value);
}

void LevelFailUIController::Update() {
    Button* button = retryButton.Get();
    if (!button) return;
    // The flag decides whether the button is shown, the ad state only whether it can be pressed.
    button->sceneObject().SetLive(ShowRetryButton());
    const AdController* ads = AdController::Instance.Get();
    button->SetInteractable(ads && ads->IsRewardedAdAvailable());
}

void LevelFailUIController::OnClickRetryBtn() {
    AdController* ads = AdController::Instance.Get();
    if (!ads) return;
    // The callback may run after this window is gone, so it holds a Ref and checks it instead of
    // keeping a raw `this`.
    Ref<LevelFailUIController> self(this);
    ads->ShowRewardedAd([self](bool earned) {
        if (LevelFailUIController* me = self.Get(); me && earned) me->ApplyRetry();
    });
}

void LevelFailUIController::ApplyRetry() {
    SetShowRetryButton(false);
    // Rounded down: 90 * 1.25 = 112.5 is stored as 112. The result replaces the stored health, so
    // another retry would grow from it, and it is written before RestartLevel asks for the reload.
    const float grown =
        extraHealth25 * static_cast<float>(FightStatsSettingController::PlayerHealthValue());
    FightStatsSettingController::SetPlayerHealthValue(static_cast<int>(std::floor(grown)));
    if (RaceManagerInRaceModule* flow = raceManager.Get()) flow->RestartLevel();
}

namespace {
// Each accepted fight offers the retry video once more.
[[maybe_unused]] const SignalConnection kRetryOfferedAgain =
    RaceManager::OnFightAccepted.Connect([] { LevelFailUIController::SetShowRetryButton(true); });

using L = LevelFailUIController;
[[maybe_unused]] const bool kRegistered =
    Reflect<L>("LevelFailUIController")
        .Field("raceManager", &L::raceManager)
        .Field("retryButton", &L::retryButton)
        .Field("extraHealth25", &L::extraHealth25)
        .Property(
            "ShowRetryButton", [](const L&) { return L::ShowRetryButton(); },
            [](L&, bool v) { L::SetShowRetryButton(v); })
        .Method("OnClickRetryBtn", &L::OnClickRetryBtn)
        .Register();
}  // namespace

}  // namespace bt
