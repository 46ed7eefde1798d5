#pragma once
// One fighter's slaps: takes the release of the pointer (player) or a scheduled hit (opponent),
// drives the fighter's animator, and reports the landed slap (an event in the slap clips) to
// the turn manager. The animator must sit on the same object, so its events reach this.

#include "platform/animation/Animator.h"
#include "platform/runtime/Component.h"

namespace bt {

class AccuracyBarController;
class CharacterHealthController;
class CharacterSlapPowerController;
class DieEffect;
class SetPlayerBodyBlendShapesBasedOnUpgrade;
class SlapTurnManager;

class CharacterSlapController : public Component {
  public:
    // --- animator parameters
    static constexpr int Slap = ParameterId("Slap");
    static constexpr int MyTurn = ParameterId("MyTurn");
    static constexpr int SlapIntensity = ParameterId("SlapIntensity");
    static constexpr int GoodSlapLevel = ParameterId("GoodSlapLevel");
    static constexpr int ReactionAfterHitLevel = ParameterId("ReactionAfterHitLevel");
    static constexpr int SlapReceiveIntensity = ParameterId("SlapReceiveIntensity");
    static constexpr int GetSlap = ParameterId("GetSlap");
    static constexpr int WinAnimationLevel = ParameterId("WinAnimationLevel");
    static constexpr int PlayWinAnimation = ParameterId("PlayWinAnimation");
    static constexpr int kWinAnimations = 12;
    static constexpr float kGoodSlapFactor = 0.75f;

    // --- fields
    float powerLevel = 1;  // 0..1: how large the slap animations get
    bool isMyTurn = false;
    Ref<AccuracyBarController> _accuracyBarController;  // the bar of the current turn
    Ref<Animator> myAnimator;
    int maxReactionAnimations = 3;
    int maxSlapAnimations = 3;
    int maxSlapTakenAnimations = 3;
    Ref<SetPlayerBodyBlendShapesBasedOnUpgrade> playerBodyBlendShapesBasedOnUpgrade;  // player
    Ref<SlapTurnManager> slapTurnManager;
    bool manualHitCall = false;
    bool allowMouseInput = false;  // the player's fighter only
    bool allowSlap = false;        // set by the bar once it has grown
    Ref<CharacterHealthController> healthController;
    Ref<CharacterSlapPowerController> characterSlapPowerController;
    Ref<DieEffect> dieEffect;

    // --- turns
    void SetTurn(AccuracyBarController* accuracyBarController, SlapTurnManager* slapTurnManager1);
    void AutoHit();
    void AutoHitWithDelay(float delayTime);

    // --- slapping
    void SlapTheAi();  // starts this fighter's slap (either fighter)
    void OnSlapHit();  // animation event: the hand lands
    void TakeDamage(float animationT, float hitDamageValue, float hitPowerLevel);
    [[nodiscard]] bool IsAlive() const;
    void PlayCharacterWinAnimation();

    void Update() override;
};

}  // namespace bt
