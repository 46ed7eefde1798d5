#pragma once
// The match scene's flow around the fight: reports the match to analytics, stores the payout
// for the merge scene, restarts the fight cooldown and leaves the scene (claim or retry).

#include <string>

#include "platform/runtime/Component.h"

namespace bt {

class LevelCompleteFinalMomentumUIController;
class LevelManager;

class RaceManagerInRaceModule : public Component {
  public:
    static constexpr double kWinFactor = 3.5;
    static constexpr float kLossFactor = 0.35f;  // single precision, widened when paid

    // --- scene-file fields
    Ref<LevelManager> levelManager;          // its sceneName leads back to the merge scene
    int _NumberOfRacesUserHasCompleted = 0;  // zero-based number of this match, first frame
    std::string myName;                      // the scene a retry loads
    Ref<LevelCompleteFinalMomentumUIController> finalMomentumUIController;

    // --- buttons
    void OnClickRaceIsCompletedButton(bool isWin);
    void OnClickRaceIsCompletedButtonWithRV();
    void RestartLevel();

    // --- persisted
    [[nodiscard]] static double InitialPriceBuyPart();   // BuyManager's key
    [[nodiscard]] static double DollarGainedFromRace();  // IdleMoneyGenerator's key
    static void SetDollarGainedFromRace(double value);
    [[nodiscard]] static bool IsRaceCompletedForDollarGainedFromRace();
    static void SetIsRaceCompletedForDollarGainedFromRace(bool value);
    [[nodiscard]] static int NumberOfRacesUserHasCompleted();

    void Start() override;

  private:
    void Leave(double payout);  // stores the payout, restarts the cooldown, loads the scene
};

}  // namespace bt
