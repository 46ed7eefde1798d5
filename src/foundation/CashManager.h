#pragma once
// The player's wallet in the merge, shop, income and fight parts of the game: one balance in
// the save under "currentCash", shown every frame. A reward is credited at once and seen
// arriving: coins fly into the wallet and it ticks while the window counts the label up.

#include "platform/runtime/Component.h"
#include "platform/store/SavedValue.h"
#include "platform/ui/Text.h"
#include "platform/visual/ParticleSystem.h"

namespace bt {

class CashManager : public Component {
  public:
    static inline Ref<CashManager> Instance;  // the last one created wins

    // --- scene-file fields
    Ref<Text> currentCashText;        // where the balance is shown
    double value = 0;                 // what AddValue adds
    Ref<ParticleSystem> rewardCoins;  // optional: thrown into the wallet with a reward

    static constexpr float kCountUpSeconds = 0.45f;  // as long as the window's count-up
    static constexpr float kTickSeconds = 0.15f;     // a coin sound while the label counts
    static constexpr int kRewardCoins = 12;

    // --- persisted
    static constexpr SavedMoney kCurrentCash{"currentCash", 0};
    [[nodiscard]] double CurrentCash() const;
    void SetCurrentCash(double cash);

    // --- operations (each reads the balance once and writes it back once)
    void AddCash(double cashToAdd);  // cashToAdd per second, times this frame's length
    void AddCashInstant(double cashToAdd);
    void RemoveCash(double cashToAdd);  // no floor: callers test affordability first
    void AddValue();
    void AddReward(double amount);           // AddCashInstant, shown arriving
    [[nodiscard]] double ShownCash() const;  // what the label says: counting up, or the balance

    // --- lifecycle
    void Awake() override;
    void Update() override;

  private:
    float counted_ = -1;  // seconds into the count-up; negative when none runs
    float nextTick_ = 0;
};

}  // namespace bt
