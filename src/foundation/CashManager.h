#pragma once
// The player's wallet in the merge, shop, income and fight parts of the game: one balance in
// the save under "currentCash", shown every frame.

#include "platform/runtime/Component.h"
#include "platform/ui/Text.h"

namespace bt {

class CashManager : public Component {
  public:
    static inline Ref<CashManager> Instance;  // the last one created wins

    // --- scene-file fields
    Ref<Text> currentCashText;  // where the balance is shown
    double value = 0;           // what AddValue adds

    // --- persisted
    static constexpr const char* kCurrentCashKey = "currentCash";
    [[nodiscard]] double CurrentCash() const;
    void SetCurrentCash(double cash);

    // --- operations (each reads the balance once and writes it back once)
    void AddCash(double cashToAdd);  // cashToAdd per second, times this frame's length
    void AddCashInstant(double cashToAdd);
    void RemoveCash(double cashToAdd);  // no floor: callers test affordability first
    void AddValue();

    // --- lifecycle
    void Awake() override;
    void Update() override;
};

}  // namespace bt
