#pragma once
// The fight's level number and the two result windows with the reward their buttons pay:
// 3.5 times the part price for a win, 0.35 times it for a loss.

#include "platform/runtime/Component.h"

namespace bt {

class Text;

class RaceProgressUI : public Component {
  public:
    static constexpr double kWinRewardFactor = 3.5;
    static constexpr float kLossRewardFactor = 0.35f;  // single precision, widened when used

    // --- scene-file fields
    Ref<SceneObject> levelCompleteUI;
    Ref<Text> levelCompleteUIRewardText;
    Ref<SceneObject> levelFailUI;
    Ref<Text> levelFailUIRewardText;
    Ref<Text> levelNo;

    // --- result (from the turn loop)
    void OnPlayerWonTheFight();
    void OnPlayerLossTheFight();

    // --- persisted, read only
    [[nodiscard]] static double InitialPriceBuyPart();  // BuyManager's key
    [[nodiscard]] static int NumberOfRacesUserHasCompleted();

    void Start() override;
};

}  // namespace bt
