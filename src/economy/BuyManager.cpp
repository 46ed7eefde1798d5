/*
 * Sells board parts and income boosts, and keeps their buttons, captions and sell-back display in
 * step with the balance. Prices, free allowances and the purchase index live in persisted values
 * that the purchase methods change and Update reads back each frame. The paid paths do not compare
 * price with balance themselves; the button state set during Update is what ties buying to
 * affordability. Rewarded adverts answer later through a callback, and that route leaves balance,
 * prices and allowances alone. The board's sale signals find the shop through Instance, so they do
 * nothing until Awake has set it.
 */
#include "economy/BuyManager.h"

#include "economy/IdleMoneyGenerator.h"
#include "economy/IncreaseRevenueEffect.h"
#include "foundation/BoardServices.h"
#include "foundation/CashManager.h"
#include "foundation/Utilities.h"
#include "merge/GridController.h"
#include "platform/audio/SoundEffects.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/ui/Text.h"

namespace bt {
namespace {

// Without a live CashManager the balance reads as 0, so a price above 0 counts as unaffordable.
double Cash() {
    CashManager* cash = CashManager::Instance.Get();
    return cash ? cash->CurrentCash() : 0;
}

// The shop writes the balance directly: read, change, write back.
void ChangeCash(double delta) {
    // With no live CashManager the change is dropped, not kept for later.
    if (CashManager* cash = CashManager::Instance.Get())
        cash->SetCurrentCash(Utilities::AddMoney(cash->CurrentCash(), delta));
}

// Raises a price by a random share of itself. With a price of 200 and a drawn fraction of 0.25,
// AddMoney gets 200 and 50.
double Grown(double price, float minimum, float maximum) {
    double fraction = Random::Range(minimum, maximum);
    return Utilities::AddMoney(price, price * fraction);
}

// A missing board counts as a full one, so callers need no null check of their own.
bool CanSpawn() {
    GridController* board = GridController::Instance.Get();
    return board && board->CanSpawnObject();
}

// An unset or vanished object is skipped, so a scene may leave out optional images.
void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetLive(shown);
}

}  // namespace

// --- persisted

double BuyManager::InitialPriceBuyPart() const {
    return ShopState::kInitialPriceBuyPart.Get();
}

void BuyManager::SetInitialPriceBuyPart(double price) {
    ShopState::kInitialPriceBuyPart.Set(price);
}

double BuyManager::InitialPriceIncome() {
    return kInitialPriceIncome.Get();
}
void BuyManager::SetInitialPriceIncome(double price) {
    kInitialPriceIncome.Set(price);
}
// These three are read every frame: each read keeps where its key sits in the store.
int BuyManager::FreePartsAllowed() {
    // Static, so it outlives the call and serves this one key; each getter has its own instead of
    // sharing.
    static KeyLookup lookup;
    return kFreePartsAllowed.Get(lookup);
}
void BuyManager::SetFreePartsAllowed(int value) {
    kFreePartsAllowed.Set(value);
}
int BuyManager::FreeRevenueBoostAllowed() {
    static KeyLookup lookup;
    return ShopState::kFreeRevenueBoostAllowed.Get(lookup);
}
void BuyManager::SetFreeRevenueBoostAllowed(int value) {
    ShopState::kFreeRevenueBoostAllowed.Set(value);
}
float BuyManager::BuyIndex() {
    static KeyLookup lookup;
    return kBuyIndex.Get(lookup);
}
void BuyManager::SetBuyIndex(float value) {
    kBuyIndex.Set(value);
}

// --- buying

void BuyManager::BuyPart() {
    // Read before the spawn and used for the whole purchase: this count decides whether the part
    // is free or paid.
    int freeParts = FreePartsAllowed();
    GridController* board = GridController::Instance.Get();
    bool placed = board && board->SpawnRandomParts();
    if (placed) SoundEffects::Play("buy");
    if (freeParts > 0) {
        // A free part is used up whether or not the board had room.
        SetFreePartsAllowed(freeParts - 1);
        // Leaving here keeps free parts from raising the price or advancing the purchase index.
        return;
    }
    // A paid purchase that found no room costs nothing and leaves price and index unchanged.
    if (!placed) return;
    SetBuyIndex(BuyIndex() + 1);
    // Charge before the price is replaced below; the other way round the player would pay the next
    // part's price.
    ChangeCash(-InitialPriceBuyPart());
    // The index was already advanced above, so the purchase taking it from 1 to 2 sets the fixed
    // second price. Any other purchase grows the current price at random.
    if (BuyIndex() == 2)
        SetInitialPriceBuyPart(kSecondPartPrice);
    else
        SetInitialPriceBuyPart(
            Grown(InitialPriceBuyPart(), partsIncreaseRateMinimum, partsIncreaseRateMaximum));
}

void BuyManager::BuyPartWithAd() {
    // The advert may end after the shop is gone, so the callback holds a Ref and checks it again
    // instead of capturing a bare pointer.
    Ref<BuyManager> self(this);
    BoardServices::ShowRewardedAd([self](bool rewarded) {
        if (BuyManager* shop = self.Get(); shop && rewarded)
            shop->CallLater("SpawnPartFromAd", kAdSpawnDelay);
    });
}

// Runs after the advert delay, so room is checked again here. CanSpawn is false without a board,
// which also guards the direct use of Instance.
void BuyManager::SpawnPartFromAd() {
    // A board filled up meanwhile loses the advert part.
    if (CanSpawn()) GridController::Instance->SpawnRandomParts();
}

void BuyManager::IncomeMultiplier() {
    // During the income step of the tutorial a present effect takes over: this call then neither
    // charges nor completes the step.
    if (BoardServices::HasTutorial() && BoardServices::TutorialStep() == kIncomeStep) {
        if (IncreaseRevenueEffect* effect = IncreaseRevenueEffect::Instance.Get()) {
            effect->ShowEffect();
            return;
        }
        // No effect in the scene: buy at once and still finish the step, or it would never end.
        IncomeMultiplierInternalLogic();
        BoardServices::CompleteTutorialStep(kIncomeStep);
        return;
    }
    IncomeMultiplierInternalLogic();
}

// Captures no shop: the generator is looked up when the advert ends. It gets the same false
// argument as a paid boost, but no cash is taken and the price does not grow.
void BuyManager::IncomeMultiplierWithAd() {
    BoardServices::ShowRewardedAd([](bool rewarded) {
        if (!rewarded) return;
        if (IdleMoneyGenerator* income = IdleMoneyGenerator::Instance.Get())
            income->UpdateRevenueGeneration(false);
    });
}

void BuyManager::IncomeMultiplierInternalLogic() {
    Log::Info("IncomeMultiplierInternalLogic");
    IdleMoneyGenerator* income = IdleMoneyGenerator::Instance.Get();
    int free = FreeRevenueBoostAllowed();
    // A free boost spends one allowance and passes true to the generator; balance and price stay
    // as they are.
    if (free > 0) {
        SetFreeRevenueBoostAllowed(free - 1);
        if (income) income->UpdateRevenueGeneration(true);
        return;
    }
    // The old price is charged first, then grown for the next purchase.
    ChangeCash(-InitialPriceIncome());
    SetInitialPriceIncome(
        Grown(InitialPriceIncome(), revenueIncreaseRateMinimum, revenueIncreaseRateMaximum));
    if (income) income->UpdateRevenueGeneration(false);
}

// --- sell-back

void BuyManager::AddCashBack() {
    ChangeCash(SellBackAmount());
    SoundEffects::Play("sell");
}

// At most one of the two objects is live: ready while a sale is offered, idle otherwise. Before
// the tutorial is completed both are hidden, whatever is passed.
void BuyManager::SetSellNowState(bool show) {
    bool completed = BoardServices::IsTutorialCompleted();
    if (SceneObject* ready = sellCashReady.Get()) ready->SetLive(completed && show);
    if (SceneObject* idle = sellCashDefault.Get()) idle->SetLive(completed && !show);
}

// --- lifecycle

void BuyManager::Awake() {
    Instance = this;
}

void BuyManager::RefreshBuyButton() {
    Button* button = buyPartButton.Get();
    Text* caption = buyPartButtonText.Get();
    // While free parts remain, the button can be pressed whatever the balance or room, and the
    // caption shows no price.
    if (FreePartsAllowed() > 0) {
        if (button) button->SetInteractable(true);
        if (caption) caption->SetText("BUY PARTS");
        SetShown(freePartsImage, true);
        return;
    }
    double price = InitialPriceBuyPart();
    double cash = Cash();
    bool room = CanSpawn();
    buyCaption_.Show(caption, price, true, "F2", "BUY PARTS ");
    SetShown(freePartsImage, false);
    if (button) button->SetInteractable(price <= cash && room);
    // The advert marker is for a player short of cash but not of room. With price 50 and cash 30
    // it goes live if the board has room, an advert is available and the tutorial is completed;
    // with cash 50 it is hidden.
    if (SceneObject* marker = buyPartButtonAdImage.Get()) {
        if (price <= cash || !room)
            marker->SetLive(false);
        else if (BoardServices::IsRewardedAdAvailable() && BoardServices::IsTutorialCompleted())
            marker->SetLive(true);
        // The buy button stays unpressable while its advert marker shows.
        if (marker->liveSelf() && button) button->SetInteractable(false);
    }
}

void BuyManager::RefreshIncomeButton() {
    Button* button = incomeButton.Get();
    Text* caption = incomeText.Get();
    if (FreeRevenueBoostAllowed() > 0) {
        if (button) button->SetInteractable(true);
        if (caption) caption->SetText("");
        SetShown(freeRevenueBoostImage, true);
        return;
    }
    double price = InitialPriceIncome();
    double cash = Cash();
    incomeCaption_.Show(caption, price, true, "F2");
    SetShown(freeRevenueBoostImage, false);
    bool affordable = price <= cash;
    if (button) button->SetInteractable(affordable);
    if (affordable) SetShown(incomeButtonAdImage, false);
    // Must come after the affordability check, because it overrides it. With price 50 and cash 30
    // the button was just disabled; an available advert after the tutorial enables it again and
    // shows the advert image.
    if (BoardServices::IsRewardedAdAvailable() && price > cash &&
        BoardServices::IsTutorialCompleted()) {
        if (button) button->SetInteractable(true);
        SetShown(incomeButtonAdImage, true);
    }
}

void BuyManager::Update() {
    RefreshBuyButton();
    RefreshIncomeButton();
    // Hides both sell-back objects on every tutorial frame; afterwards the board's sale signal
    // decides which one shows.
    if (!BoardServices::IsTutorialCompleted()) SetSellNowState(false);
    if (Text* caption = sellCashText.Get())
        sellCaption_.Show(caption, SellBackAmount(), true, "F2", "Sell Back ");
}

namespace {
// The board's sales reach the live shop.
[[maybe_unused]] const SignalConnection kPartSold = GridController::OnPartSold.Connect([] {
    // The shop is looked up at each signal, so the connection can outlive any one shop, and a sale
    // without a live shop pays nothing.
    if (BuyManager* shop = BuyManager::Instance.Get()) shop->AddCashBack();
});
[[maybe_unused]] const SignalConnection kSaleOffered =
    GridController::OnSaleOffered.Connect([](bool show) {
        if (BuyManager* shop = BuyManager::Instance.Get()) shop->SetSellNowState(show);
    });

// The initialiser does the registering, during static initialisation. Static accessors are wrapped
// in lambdas that ignore the instance, while the part price uses member functions directly.
// BuyPartWithAd schedules SpawnPartFromAd by its text name, so a rename must change both places.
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
        .Property(
            "InitialPriceIncome",
            [](const BuyManager&) { return BuyManager::InitialPriceIncome(); },
            [](BuyManager&, double v) { BuyManager::SetInitialPriceIncome(v); })
        .Property(
            "FreePartsAllowed", [](const BuyManager&) { return BuyManager::FreePartsAllowed(); },
            [](BuyManager&, int v) { BuyManager::SetFreePartsAllowed(v); })
        .Property(
            "FreeRevenueBoostAllowed",
            [](const BuyManager&) { return BuyManager::FreeRevenueBoostAllowed(); },
            [](BuyManager&, int v) { BuyManager::SetFreeRevenueBoostAllowed(v); })
        .Property(
            "BuyIndex", [](const BuyManager&) { return BuyManager::BuyIndex(); },
            [](BuyManager&, float v) { BuyManager::SetBuyIndex(v); })
        .Method("BuyPart", &BuyManager::BuyPart)
        .Method("BuyPartWithAd", &BuyManager::BuyPartWithAd)
        .Method("SpawnPartFromAd", &BuyManager::SpawnPartFromAd)
        .Method("IncomeMultiplier", &BuyManager::IncomeMultiplier)
        .Method("IncomeMultiplierWithAd", &BuyManager::IncomeMultiplierWithAd)
        .Method("IncomeMultiplierInternalLogic", &BuyManager::IncomeMultiplierInternalLogic)
        .Method("AddCashBack", &BuyManager::AddCashBack)
        .Method("SetSellNowState", &BuyManager::SetSellNowState)
        .Register();
}  // namespace

}  // namespace bt
