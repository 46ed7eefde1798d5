#pragma once
// The shop under the merge board: buys random parts and income upgrades with cash or a
// rewarded advert, grows both persisted prices after every paid purchase, and shows what an
// item dropped on the bin pays back. The first income upgrade is free; during the tutorial's
// income step the upgrade runs through the revenue pop effect.

#include "foundation/CashCaption.h"
#include "foundation/ShopState.h"
#include "foundation/TutorialSteps.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bt {

class BuyManager : public Component {
  public:
    static inline Ref<BuyManager> Instance;  // set when created, never cleared

    static constexpr int kIncomeStep = TutorialSteps::kIncome;  // the step of the pop effect
    static constexpr double kSecondPartPrice = 100;  // the first paid part sets this price
    static constexpr float kAdSpawnDelay = 0.2f;     // after an advert reward

    // --- scene-file fields
    float revenueIncreaseRateMinimum = 0.1f;
    float revenueIncreaseRateMaximum = 0.2f;
    float partsIncreaseRateMinimum = 0.1f;
    float partsIncreaseRateMaximum = 0.2f;
    Ref<SceneObject> freePartsImage;
    Ref<SceneObject> freeRevenueBoostImage;
    Ref<Button> buyPartButton;
    Ref<Text> buyPartButtonText;
    Ref<SceneObject> buyPartButtonAdImage;
    Ref<Button> incomeButton;
    Ref<Text> incomeText;
    Ref<SceneObject> incomeButtonAdImage;
    Ref<Text> sellCashText;
    Ref<SceneObject> sellCashReady;    // look of the sell-back area while an item is held
    Ref<SceneObject> sellCashDefault;  // look otherwise

    // --- persisted
    // (the part price and the free upgrades left, which other folders read: ShopState)
    static constexpr SavedAmount kInitialPriceIncome{"initialPriceIncome", 140};
    static constexpr SavedInt kFreePartsAllowed{"FreePartsAllowed", 0};
    static constexpr SavedFloat kBuyIndex{"buyIndex", 1};  // 1 + paid parts
    [[nodiscard]] double InitialPriceBuyPart() const;
    void SetInitialPriceBuyPart(double price);
    [[nodiscard]] static double InitialPriceIncome();
    static void SetInitialPriceIncome(double price);
    [[nodiscard]] static int FreePartsAllowed();
    static void SetFreePartsAllowed(int value);
    [[nodiscard]] static int FreeRevenueBoostAllowed();
    static void SetFreeRevenueBoostAllowed(int value);
    [[nodiscard]] static float BuyIndex();
    static void SetBuyIndex(float value);

    // --- buying (bound to the shop's controls by the scene)
    void BuyPart();
    void BuyPartWithAd();
    void SpawnPartFromAd();  // by name, after an advert reward
    void IncomeMultiplier();
    void IncomeMultiplierWithAd();
    void IncomeMultiplierInternalLogic();  // the income purchase itself

    // --- sell-back
    [[nodiscard]] double SellBackAmount() const { return InitialPriceBuyPart() * 0.5; }
    void AddCashBack();               // pays half the current part price
    void SetSellNowState(bool show);  // both looks hidden while the tutorial runs

    // --- lifecycle
    void Awake() override;
    void Update() override;

  private:
    void RefreshBuyButton();
    void RefreshIncomeButton();
    CashCaption buyCaption_, incomeCaption_, sellCaption_;  // shown every frame
};

}  // namespace bt
