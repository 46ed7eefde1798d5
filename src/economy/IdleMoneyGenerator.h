#pragma once
// Passive income: every frame pays the base rate times (1 + the tap meter's income intensity),
// doubled while the income boost runs, and shows that rate. Also shows the money brought back
// from a fight and from the offline reward.

#include "foundation/CashCaption.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/store/SavedValue.h"

namespace bt {

class Text;

class IdleMoneyGenerator : public Component {
  public:
    static inline Ref<IdleMoneyGenerator> Instance;  // set when the object is created

    static constexpr double kFreeUpgradeRevenue = 10;  // base rate after the free upgrade

    // --- scene-file fields
    Ref<Text> dollarGainedFromRaceText;  // "<amount>+"
    float revenueIncreaseRateMinimum = 0.1f;
    float revenueIncreaseRateMaximum = 0.2f;
    Ref<Text> currentRevenueText;
    Ref<SceneObject> currentRevenueTextInit;  // where the income text sits at intensity 0
    Ref<SceneObject> currentRevenueTextEnd;   // ... and at 1
    Color minimumRevenueColor{1, 1, 1, 1};
    Color maximumRevenueColor{1, 0.85f, 0.2f, 1};

    // --- runtime
    double currentRevenue = 0;  // income per second paid this frame

    // --- persisted
    // (the fight's payout crosses from the match scene: MatchHandOver)
    static constexpr SavedAmount kMinimumRevenue{"minimumRevenue", 5};  // income per second
    [[nodiscard]] static double MinimumRevenue();
    static void SetMinimumRevenue(double value);
    [[nodiscard]] static float IncomeX2Timer();  // written by the boosts
    [[nodiscard]] static double DollarGainedFromRace();
    static void SetDollarGainedFromRace(double value);
    [[nodiscard]] static bool IsRaceCompletedForDollarGainedFromRace();
    static void SetIsRaceCompletedForDollarGainedFromRace(bool value);

    // --- operations
    void UpdateRevenueGeneration(bool jump);  // true: exactly 10; false: grows by a fraction
    void ShowDollarGainedFromIdleWait(double cashToGive);  // shows and pays at once
    void ShowDollarGainedFromRaceText();  // 1 s after start: the fight payout, once

    // --- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ShowGained(double amount);
    void PlaceRevenueText(float t);
    CashCaption revenueCaption_;  // shown every frame
};

}  // namespace bt
