/*
 * Carries a fighter's slap from the start of a turn to the damage. SetTurn opens the turn, Update
 * waits for a release or a pending automatic hit, and SlapTheAi sets up the swing; when the clip
 * reports the landing, OnSlapHit passes the bar's values to the turn manager. TakeDamage is the
 * receiving side and plays the hurt or the knockout. The bar is read at the swing and again at the
 * landing, so its values must hold in between.
 */
#include "fight/CharacterSlapController.h"

#include <algorithm>
#include <cmath>

#include "fight/AccuracyBarController.h"
#include "fight/CharacterHealthController.h"
#include "fight/CharacterSlapPowerController.h"
#include "fight/DieEffect.h"
#include "fight/SlapTurnManager.h"
#include "loadout/SetPlayerBodyBlendShapesBasedOnUpgrade.h"
#include "platform/animation/CameraShake.h"
#include "platform/animation/HitFlash.h"
#include "platform/audio/SoundEffects.h"
#include "platform/input/Input.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"

namespace bt {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Floor(float v) {
    return std::floor(v);
}
}  // namespace

// Opens the turn but leaves allowSlap alone, so Update still holds the slap back until that flag
// is set as well.
void CharacterSlapController::SetTurn(AccuracyBarController* accuracyBarController,
                                      SlapTurnManager* slapTurnManager1) {
    _accuracyBarController = accuracyBarController;
    slapTurnManager = slapTurnManager1;
    isMyTurn = true;
}

// Leaves a request that Update acts on once both allowSlap and isMyTurn hold, so an early call
// waits instead of being lost.
void CharacterSlapController::AutoHit() {
    manualHitCall = true;
}

void CharacterSlapController::AutoHitWithDelay(float delayTime) {
    // The call goes by name, so this string must match the AutoHit entry registered below.
    CallLater("AutoHit", delayTime);
}

void CharacterSlapController::Update() {
    if (auto* body = playerBodyBlendShapesBasedOnUpgrade.Get()) powerLevel = body->currentProgress;
    Animator* animator = myAnimator.Get();
    if (animator) animator->SetFloat(MyTurn, isMyTurn ? 1.0f : 0.0f);
    if (!allowSlap || !isMyTurn) return;
    const bool released = allowMouseInput && Input::PointerWentUp(0);
    if (!released && !manualHitCall) return;
    // Both flags drop before the slap, so one release or request gives one slap, and the next
    // needs allowSlap set again.
    manualHitCall = false;
    allowSlap = false;
    if (AccuracyBarController* bar = _accuracyBarController.Get()) bar->StopAnimation();
    SlapTheAi();
}

void CharacterSlapController::SlapTheAi() {
    const AccuracyBarController* bar = _accuracyBarController.Get();
    const float p = Clamp01(powerLevel);
    const float a = bar ? bar->currentTForAnimation : 0;
    // Without a bar the factor stays under kGoodSlapFactor, so the slap plays as an ordinary one
    // at intensity 0.
    const float f = bar ? bar->currentTForPower : 0.5f;
    if (Animator* animator = myAnimator.Get()) {
        // Rounding down gives whole animation steps: with 3 animations, power 1 and a bar value of
        // 0.7, 2.1 becomes 2. Level 3 needs the product of both factors to reach 1.
        animator->SetFloat(SlapIntensity, Floor(static_cast<float>(maxSlapAnimations) * p * a));
        animator->SetTrigger(Slap);
        animator->SetFloat(GoodSlapLevel, f >= kGoodSlapFactor ? 1.0f : 0.0f);
        animator->SetFloat(ReactionAfterHitLevel,
                           Floor(static_cast<float>(maxReactionAnimations) * a));
    }
    isMyTurn = false;
    SoundEffects::Play("slap_swing", 0.9f + 0.2f * a);
}

void CharacterSlapController::OnSlapHit() {
    SlapTurnManager* manager = slapTurnManager.Get();
    const AccuracyBarController* bar = _accuracyBarController.Get();
    if (!manager || !bar) return;
    const CharacterSlapPowerController* power = characterSlapPowerController.Get();
    const float currentPower = power ? power->currentPower : 0;
    manager->GiveDamage(bar->currentTForAnimation, bar->currentTForPower * currentPower,
                        powerLevel);
    Log::Info("Player Hit the Ai");
}

void CharacterSlapController::TakeDamage(float animationT, float hitDamageValue,
                                         float hitPowerLevel) {
    if (Animator* animator = myAnimator.Get()) {
        animator->SetFloat(SlapReceiveIntensity,
                           Floor(static_cast<float>(maxSlapTakenAnimations) *
                                 Clamp01(hitPowerLevel) * Clamp01(animationT)));
    }
    // Health drops before IsAlive is asked below, so the hit that empties it takes the knockout
    // branch and not the hurt animation.
    if (CharacterHealthController* health = healthController.Get())
        health->DecreaseHealth(hitDamageValue);
    // The impact: a slap sound, a flash of the victim and a shake as hard as the slap.
    const float impact = Clamp01(hitPowerLevel) * Clamp01(animationT);
    SoundEffects::Play("slap_hit", 1.15f - 0.3f * impact);
    if (HitFlash* flash = FindComponent<HitFlash>()) flash->Flash();
    // A power level of 0.5 and an animation value of 0.8 give an impact of 0.4 and so a shake of
    // 0.08; the range is 0.04 to 0.14.
    CameraShake::ShakeAll(0.04f + 0.1f * impact);
    if (IsAlive()) {
        if (Animator* animator = myAnimator.Get()) animator->SetTrigger(GetSlap);
    } else if (DieEffect* die = dieEffect.Get()) {
        die->TriggerDieEffect();
        SoundEffects::Play("knockout");
    }
}

// A fighter without a health controller counts as not alive, so a hit on it goes to the knockout
// branch.
bool CharacterSlapController::IsAlive() const {
    const CharacterHealthController* health = healthController.Get();
    return health && health->IsAlive();
}

void CharacterSlapController::PlayCharacterWinAnimation() {
    if (Animator* animator = myAnimator.Get()) {
        // The upper bound is left out, so the levels run from 0 to 11. The level is set before the
        // trigger so that it is in place when the animation is chosen.
        animator->SetFloat(WinAnimationLevel, static_cast<float>(Random::Range(0, kWinAnimations)));
        animator->SetTrigger(PlayWinAnimation);
    }
}

namespace {
using C = CharacterSlapController;
[[maybe_unused]] const bool kRegistered =
    Reflect<C>("CharacterSlapController")
        .Field("powerLevel", &C::powerLevel)
        .Field("isMyTurn", &C::isMyTurn)
        .Field("_accuracyBarController", &C::_accuracyBarController)
        .Field("myAnimator", &C::myAnimator)
        .Field("maxReactionAnimations", &C::maxReactionAnimations)
        .Field("maxSlapAnimations", &C::maxSlapAnimations)
        .Field("maxSlapTakenAnimations", &C::maxSlapTakenAnimations)
        .Field("playerBodyBlendShapesBasedOnUpgrade", &C::playerBodyBlendShapesBasedOnUpgrade)
        .Field("slapTurnManager", &C::slapTurnManager)
        .Field("manualHitCall", &C::manualHitCall)
        .Field("allowMouseInput", &C::allowMouseInput)
        .Field("allowSlap", &C::allowSlap)
        .Field("healthController", &C::healthController)
        .Field("characterSlapPowerController", &C::characterSlapPowerController)
        .Field("dieEffect", &C::dieEffect)
        .Method("AutoHit", &C::AutoHit)
        .Method("AutoHitWithDelay", &C::AutoHitWithDelay)
        .Method("SlapTheAi", &C::SlapTheAi)
        .Method("OnSlapHit", &C::OnSlapHit)
        .Method("IsAlive", &C::IsAlive)
        .Method("PlayCharacterWinAnimation", &C::PlayCharacterWinAnimation)
        .Register();
}  // namespace

}  // namespace bt
