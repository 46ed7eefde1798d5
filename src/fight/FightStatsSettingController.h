#pragma once
// Both fighters' stats, rolled each time the fight panel opens: the player's from the fitted
// parts (dumbbell: hit power, cap: health, treadmill: accuracy), the opponent's from a copy of
// them nudged by random rolls. Stored at once, since the fight scene only reads the store.

#include "platform/runtime/Component.h"

namespace bt {

class IdleCarConfigureController;
class Text;

class FightStatsSettingController : public Component {
  public:
    // --- scene-file fields
    Ref<IdleCarConfigureController> myPlayer;
    Ref<Text> hitPowerText;
    int minimumHitPower = 20;  // above 19 keeps the opponent's hit power positive
    int maximumHitPower = 60;
    Ref<Text> healthText;
    int minimumHealth = 100;  // above 49 keeps the opponent's health positive
    int maximumHealth = 300;
    Ref<Text> accuracyText;
    int minimumAccuracy = 10;
    int maximumAccuracy = 90;
    Ref<Text> aiHitPowerText, aiHealthText, aiAccuracyText;

    // --- rolling
    void SetStats();

    // --- persisted: both fighters' stats for the coming fight (MatchHandOver)
    [[nodiscard]] static int PlayerHitPower();
    static void SetPlayerHitPower(int value);
    [[nodiscard]] static int PlayerHealthValue();
    static void SetPlayerHealthValue(int value);
    [[nodiscard]] static int PlayerAccuracyValue();
    static void SetPlayerAccuracyValue(int value);
    [[nodiscard]] static int AiHitPower();
    static void SetAiHitPower(int value);
    [[nodiscard]] static int AiHealthValue();
    static void SetAiHealthValue(int value);
    [[nodiscard]] static int AiAccuracyValue();
    static void SetAiAccuracyValue(int value);

    // floor(minimum + (maximum - minimum) * clamp(index / count, 0, 1)) in single precision;
    // an empty list or an empty slot (-1) gives the minimum.
    [[nodiscard]] static int StatFor(int minimum, int maximum, int index, int count);
};

}  // namespace bt
