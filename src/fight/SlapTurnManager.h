#pragma once
// The slap fight's turn loop: the player slaps first, then the fighters alternate until one
// is knocked out. Hands the turn and the bars over, follows the turn with the cameras, and
// shows the winner's camera and the result window.

#include "platform/runtime/Component.h"

namespace bt {

class AccuracyBarController;
class CharacterSlapController;
class RaceProgressUI;

class SlapTurnManager : public Component {
  public:
    static constexpr float kAiSlapDelay = 5;
    static constexpr float kCameraSwitchDelay = 2.5f;
    static constexpr float kWinCameraDelay = 1.5f;

    // --- scene-file fields
    Ref<CharacterSlapController> playerSlapController;
    Ref<CharacterSlapController> aiSlapController;  // written by the opponent selection
    Ref<AccuracyBarController> playerAccuracyBarController;
    Ref<AccuracyBarController> aiAccuracyBarController;
    bool isPlayerTurn = true;  // after a knockout: who landed the last slap
    Ref<SceneObject> playerCamera, aiCamera;
    Ref<SceneObject> winPlayerCamera, winAiCamera;
    Ref<RaceProgressUI> raceProgressUI;  // optional
    Ref<SceneObject> tapHint;  // optional: "Tap when the arrow is in the green!", shown only
                               // while the player's slap may be released

    // --- turn loop
    void GiveDamage(float animationT, float hitDamageValue, float hitPowerLevel);
    void SwitchCamera();
    void ShowWinCamera();

    void Start() override;
    void AfterUpdate()
        override;  // after the fighters' Update: the prompt follows a release at once
};

}  // namespace bt
