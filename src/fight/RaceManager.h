#pragma once
// The way into a fight from the merge scene: the fight button with its stage text, the fight
// panel with the next opponent, a random name and the stats comparison, the counter of fights
// entered, and the one-minute cooldown after each fight (a rewarded video skips it).

#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/services/DateTime.h"
#include "platform/signal/Signal.h"
#include "platform/store/SavedValue.h"

namespace bt {

class Button;
class FightStatsSettingController;
class LevelManager;
class Text;

class RaceManager : public Component {
  public:
    static constexpr double kCoolDownSeconds = 60;
    static constexpr int kStagesPerRound = 8;                  // "{0}-8"
    static constexpr int kLadderLength = 10;                   // opponent = counter mod 10
    static constexpr double kMisreadStartSeconds = 24 * 3600;  // a start further ahead is misread

    // Raised first thing when the player accepts a fight, before the match loads: the match's
    // loss window offers its retry video again.
    static inline Signal<> OnFightAccepted;

    // --- scene-file fields
    std::vector<std::string> allNames;
    std::vector<Ref<SceneObject>> allAiOpponents;  // one figure per ladder position
    Ref<Text> enemyName;
    Ref<Text> currentRace;  // stage text
    Ref<SceneObject> raceCanvas;
    Ref<SceneObject> statsForRace;
    Ref<FightStatsSettingController> statsSettingController;
    Ref<LevelManager> levelManager;
    Ref<Button> raceButton;
    Ref<SceneObject> raceButtonRv;  // skips the cooldown with a video
    Ref<Text> coolDownTimerText;
    Color disableColor{0.5f, 0.5f, 0.5f, 1};

    // --- buttons
    void OnClickRaceButton();
    void OnClickAcceptButton();
    void OnClickCancelButton();
    void OnClickRaceButtonRv();

    // --- cooldown
    Routine StartCoolDownProcess();
    // The stored start, read leniently under the current culture; nullopt when it is no date
    // (written under another culture, or damaged).
    [[nodiscard]] static std::optional<DateTime> StoredCoolDownStart();
    // "00:" + (59 - seconds component of now - start), at least two digits.
    [[nodiscard]] static std::string CoolDownText(const DateTime& now, const DateTime& start);

    // The counter's place on a ladder of `length` entries, 0 to length - 1 even for a
    // negative counter (a damaged save).
    [[nodiscard]] static int LadderPosition(int counter, int length);

    // --- persisted
    // (the counter and the cooldown's start cross to the match scene: MatchHandOver)
    static constexpr SavedFlag kCanRace{"CanRace", true};
    static constexpr int kMostFights = 1'000'000'000;  // far past any play; no sum overflows
    // The counter as every part of the game reads it: 0 to kMostFights, whatever is stored.
    [[nodiscard]] static int NumberOfRacesUserHasCompleted();
    static void SetNumberOfRacesUserHasCompleted(int value);
    [[nodiscard]] static std::string CoolDownTimer();
    static void SetCoolDownTimer(const std::string& value);
    static void MarkCoolDownStart();  // CoolDownTimer = now
    [[nodiscard]] static bool CanRace();
    static void SetCanRace(bool value);

    void Start() override;

  private:
    void SetReady();  // button on, timer and video button hidden, stage text white, CanRace 1
};

}  // namespace bt
