#pragma once
// The loss window: the plain claim (bound to the match's flow) and a video retry offered once
// per accepted fight, which restarts the match with more health.

#include "platform/runtime/Component.h"

namespace bt {

class Button;
class RaceManagerInRaceModule;

class LevelFailUIController : public Component {
  public:
    // --- scene-file fields
    Ref<RaceManagerInRaceModule> raceManager;
    Ref<Button> retryButton;
    float extraHealth25 = 1.25f;  // applied to the player's stored health on a retry

    // --- buttons
    void OnClickRetryBtn();
    void ApplyRetry();  // what an earned retry video does

    // --- persisted (MatchHandOver: the fight entry sets it again for every fight)
    [[nodiscard]] static bool ShowRetryButton();
    static void SetShowRetryButton(bool value);

    void Update() override;
};

}  // namespace bt
