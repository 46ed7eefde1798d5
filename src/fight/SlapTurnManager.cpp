/*
 * Runs the fight as a chain of slaps: Start gives the player the first turn, and each call of
 * GiveDamage hurts the other fighter, then either hands over the turn or ends the fight.
 * isPlayerTurn is the state they share. It flips only after a slap the victim survives, and the
 * delayed camera methods read it when they run, not when they are scheduled. CallLater finds those
 * methods by name, so its strings must match the registrations at the end.
 */
#include "fight/SlapTurnManager.h"

#include "fight/AccuracyBarController.h"
#include "fight/CharacterSlapController.h"
#include "fight/RaceProgressUI.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

namespace {
void SetLive(const Ref<SceneObject>& object, bool value) {
    if (SceneObject* o = object.Get()) o->SetLive(value);
}
void Hide(AccuracyBarController* bar) {
    if (bar) bar->sceneObject().SetLive(false);
}
}  // namespace

void SlapTurnManager::Start() {
    isPlayerTurn = true;
    CharacterSlapController* player = playerSlapController.Get();
    if (AccuracyBarController* bar = playerAccuracyBarController.Get()) {
        bar->ScaleUp(player);
        bar->StartAnimation();
    }
    // The bar may be null here; the turn is handed over all the same.
    if (player) player->SetTurn(playerAccuracyBarController.Get(), this);
    // The rival's bar waits for its turn: only the fighter whose turn it is shows a bar.
    Hide(aiAccuracyBarController.Get());
    CallLater("SwitchCamera", 0);
}

void SlapTurnManager::AfterUpdate() {
    const CharacterSlapController* player = playerSlapController.Get();
    // isPlayerTurn alone is not enough: it stays true after the player's winning slap, so the
    // fighter's own flags must agree.
    SetLive(tapHint, isPlayerTurn && player && player->isMyTurn && player->allowSlap);
}

void SlapTurnManager::GiveDamage(float animationT, float hitDamageValue, float hitPowerLevel) {
    CharacterSlapController* player = playerSlapController.Get();
    CharacterSlapController* ai = aiSlapController.Get();
    CharacterSlapController* attacker = isPlayerTurn ? player : ai;
    CharacterSlapController* victim = isPlayerTurn ? ai : player;
    // Without a victim nothing changes: the turn stays where it is and no camera call is
    // scheduled.
    if (!victim) return;
    victim->TakeDamage(animationT, hitDamageValue, hitPowerLevel);
    if (!victim->IsAlive()) {
        // The loop ends here; isPlayerTurn keeps naming the winner.
        if (attacker) attacker->PlayCharacterWinAnimation();
        CallLater("ShowWinCamera", kWinCameraDelay);
        return;
    }
    // The fighter given the turn in either branch is the victim tested above, so it needs no
    // second null check; the bars do.
    if (isPlayerTurn) {
        AccuracyBarController* aiBar = aiAccuracyBarController.Get();
        if (aiBar) aiBar->SetRandomValue(ai);
        ai->SetTurn(aiBar, this);
        // The rival's slap is set for 5 seconds and the camera switch for 2.5, which leaves about
        // 2.5 seconds with the rival in view before it strikes.
        ai->AutoHitWithDelay(kAiSlapDelay);
    } else {
        AccuracyBarController* playerBar = playerAccuracyBarController.Get();
        if (playerBar) {
            playerBar->StartAnimation();
            playerBar->ScaleUpWithDelay(player);
        }
        player->SetTurn(playerBar, this);
    }
    // Flipped after the branches, which go by who has just slapped, and before SwitchCamera runs.
    // After a player's slap it is false by then, so the rival's camera comes on.
    isPlayerTurn = !isPlayerTurn;
    CallLater("SwitchCamera", kCameraSwitchDelay);
}

void SlapTurnManager::SwitchCamera() {
    SetLive(playerCamera, isPlayerTurn);
    SetLive(aiCamera, !isPlayerTurn);
    // The bars change hands with the view; the player's own bar grows in on its own delay.
    if (isPlayerTurn) {
        Hide(aiAccuracyBarController.Get());
    } else {
        Hide(playerAccuracyBarController.Get());
        if (AccuracyBarController* aiBar = aiAccuracyBarController.Get()) aiBar->ShowDrawn();
    }
}

void SlapTurnManager::ShowWinCamera() {
    // The result window is optional; the bars and cameras below change without it. isPlayerTurn
    // still names the last attacker, so true means the player won.
    if (RaceProgressUI* ui = raceProgressUI.Get()) {
        if (isPlayerTurn) {
            ui->OnPlayerWonTheFight();
        } else {
            ui->OnPlayerLossTheFight();
        }
    }
    // The spent bars go as the result shows.
    Hide(playerAccuracyBarController.Get());
    Hide(aiAccuracyBarController.Get());
    SetLive(playerCamera, false);
    SetLive(aiCamera, false);
    SetLive(winPlayerCamera, isPlayerTurn);
    SetLive(winAiCamera, !isPlayerTurn);
}

namespace {
using S = SlapTurnManager;
[[maybe_unused]] const bool kRegistered =
    Reflect<S>("SlapTurnManager")
        .Field("playerSlapController", &S::playerSlapController)
        .Field("aiSlapController", &S::aiSlapController)
        .Field("playerAccuracyBarController", &S::playerAccuracyBarController)
        .Field("aiAccuracyBarController", &S::aiAccuracyBarController)
        .Field("isPlayerTurn", &S::isPlayerTurn)
        .Field("playerCamera", &S::playerCamera)
        .Field("aiCamera", &S::aiCamera)
        .Field("winPlayerCamera", &S::winPlayerCamera)
        .Field("winAiCamera", &S::winAiCamera)
        .Field("raceProgressUI", &S::raceProgressUI)
        .Field("tapHint", &S::tapHint)
        .Method("SwitchCamera", &S::SwitchCamera)
        .Method("ShowWinCamera", &S::ShowWinCamera)
        .Register();
}  // namespace

}  // namespace bt
