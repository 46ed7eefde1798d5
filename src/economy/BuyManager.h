#pragma once
// The shop under the merge board. For now the part the board calls: the sell-back area and its
// caption, and paying the sell-back amount. Buying parts and income upgrades join it here.

#include "platform/runtime/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bt {

class BuyManager : public Component {
  public:
    static inline Ref<BuyManager> Instance;  // set when created, never cleared

    // --- editor
    float revenueIncreaseRateMinimum = 0.1f;
    float revenueIncreaseRateMaximum = 0.2f;
    float partsIncreaseRateMinimum = 0.1f;
    float partsIncreaseRateMaximum = 0.2f;
    Ref<GameObject> freePartsImage;
    Ref<GameObject> freeRevenueBoostImage;
    Ref<Button> buyPartButton;
    Ref<Text> buyPartButtonText;
    Ref<GameObject> buyPartButtonAdImage;
    Ref<Button> incomeButton;
    Ref<Text> incomeText;
    Ref<GameObject> incomeButtonAdImage;
    Ref<Text> sellCashText;
    Ref<GameObject> sellCashReady;    // look of the sell-back area while an item is held
    Ref<GameObject> sellCashDefault;  // look otherwise

    // --- persisted
    static constexpr const char* kInitialPriceBuyPartKey = "InitialPriceBuyPart";
    static constexpr double kInitialPriceBuyPartDefault = 50;
    [[nodiscard]] double InitialPriceBuyPart() const;
    void SetInitialPriceBuyPart(double price);

    // --- sell-back
    [[nodiscard]] double SellBackAmount() const { return InitialPriceBuyPart() * 0.5; }
    void AddCashBack();               // pays half the current part price
    void SetSellNowState(bool show);  // both looks hidden while the tutorial runs

    // --- lifecycle
    void Awake() override;
    void Update() override;
};

}  // namespace bt
