#include "economy/BuyManager.h"

#include "foundation/CashManager.h"
#include "foundation/Utilities.h"
#include "merge/BoardServices.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace bt {

double BuyManager::InitialPriceBuyPart() const {
    return Utilities::GetDouble(kInitialPriceBuyPartKey, kInitialPriceBuyPartDefault);
}

void BuyManager::SetInitialPriceBuyPart(double price) {
    Utilities::SetDouble(kInitialPriceBuyPartKey, price);
}

void BuyManager::AddCashBack() {
    // The shop writes the balance directly: read, add, write back.
    if (CashManager* cash = CashManager::Instance.Get())
        cash->SetCurrentCash(cash->CurrentCash() + SellBackAmount());
}

void BuyManager::SetSellNowState(bool show) {
    bool completed = BoardServices::IsTutorialCompleted();
    if (GameObject* ready = sellCashReady.Get()) ready->SetActive(completed && show);
    if (GameObject* idle = sellCashDefault.Get()) idle->SetActive(completed && !show);
}

void BuyManager::Awake() {
    Instance = this;
}

void BuyManager::Update() {
    if (!BoardServices::IsTutorialCompleted()) SetSellNowState(false);
    if (Text* caption = sellCashText.Get())
        caption->SetText("Sell Back " + Utilities::CashFormatter(SellBackAmount(), true, "F2"));
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<BuyManager>("BuyManager")
        .Field("revenueIncreaseRateMinimum", &BuyManager::revenueIncreaseRateMinimum)
        .Field("revenueIncreaseRateMaximum", &BuyManager::revenueIncreaseRateMaximum)
        .Field("partsIncreaseRateMinimum", &BuyManager::partsIncreaseRateMinimum)
        .Field("partsIncreaseRateMaximum", &BuyManager::partsIncreaseRateMaximum)
        .Field("freePartsImage", &BuyManager::freePartsImage)
        .Field("freeRevenueBoostImage", &BuyManager::freeRevenueBoostImage)
        .Field("buyPartButton", &BuyManager::buyPartButton)
        .Field("buyPartButtonText", &BuyManager::buyPartButtonText)
        .Field("buyPartButtonAdImage", &BuyManager::buyPartButtonAdImage)
        .Field("incomeButton", &BuyManager::incomeButton)
        .Field("incomeText", &BuyManager::incomeText)
        .Field("incomeButtonAdImage", &BuyManager::incomeButtonAdImage)
        .Field("sellCashText", &BuyManager::sellCashText)
        .Field("sellCashReady", &BuyManager::sellCashReady)
        .Field("sellCashDefault", &BuyManager::sellCashDefault)
        .Property("InitialPriceBuyPart", &BuyManager::InitialPriceBuyPart,
                  &BuyManager::SetInitialPriceBuyPart)
        .Method("AddCashBack", &BuyManager::AddCashBack)
        .Method("SetSellNowState", &BuyManager::SetSellNowState)
        .Register();
}  // namespace

}  // namespace bt
