// The shop on the real merge board: prices, the free upgrade, captions and the income step.

#include <gtest/gtest.h>

#include "economy/BuyManager.h"
#include "economy/IdleMoneyGenerator.h"
#include "economy/IncreaseRevenueEffect.h"
#include "economy/RewardedAdverts.h"
#include "foundation/CashManager.h"
#include "foundation/Utilities.h"
#include "merge/MergeSceneFixture.h"
#include "platform/audio/SoundEffects.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/FBAnalytics.h"
#include "tutorial/TutorialManager.h"

namespace bt::test {
namespace {

// Presses the shop's buy and income buttons on the merge scene's board and checks what each press
// charges, what it gives and what the captions then show. SetUp stores a finished tutorial before
// the base fixture builds the scene, then takes the shop from its Instance and narrows both growth
// ranges to 0.25, so prices can be compared exactly. Prices, counters and cash are shared static
// or singleton state, so the tests that buy set the cash before they press. The advert tests
// extend the same fixture with a loaded advert and step time until its answer has taken effect.
class ShopTest : public MergeSceneTest {
  protected:
    void SetUp() override {
        // Past the tutorial unless a test parks it elsewhere.
        TutorialManager::SetCurrentStep(20);
        TutorialManager::SetIsTutorialCompleted(true);
        MergeSceneTest::SetUp();
        shop = BuyManager::Instance.Get();
        ASSERT_NE(shop, nullptr);
        // Adds an income generator only if the scene brought none, so that Instance keeps pointing
        // at the scene's own one.
        if (!IdleMoneyGenerator::Instance)
            world.CreateObject("Income")->AttachComponent<IdleMoneyGenerator>();
        // With minimum equal to maximum the growth rate can take one value only; a real range
        // would make the prices below inexact.
        shop->partsIncreaseRateMinimum = shop->partsIncreaseRateMaximum = 0.25f;
        shop->revenueIncreaseRateMinimum = shop->revenueIncreaseRateMaximum = 0.25f;
    }
    // Empties the board so every purchase has room.
    void ClearBoard() {
        // Destroying the part is not enough: the cell's reference and its occupied flag are
        // separate state and are reset too. Locked cells keep their flag, so they do not become
        // free room.
        for (GridPointData* c : board().AllCells()) {
            if (auto* part = c->characterPlacedHere.Get()) world.Destroy(&part->sceneObject());
            c->characterPlacedHere = nullptr;
            if (!c->IsLockedInternal()) c->SetIsOccupied(false);
        }
        Step();
    }
    BuyManager* shop = nullptr;
};

// The first step doubles the price, 50 to 100; from then on each is 1.25 times the last: 100, 125,
// 156.25. Board and cash are reset every round, so a full board cannot refuse and the cash
// difference is one price.
TEST_F(ShopTest, PartPricesRun50_100_125_156WithQuarterGrowth) {
    for (double expected : {50.0, 100.0, 125.0, 156.25}) {
        ClearBoard();
        SetCash(1000);
        EXPECT_DOUBLE_EQ(shop->InitialPriceBuyPart(), expected);
        shop->BuyPart();
        EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), 1000 - expected);
    }
    // The index starts at 1 and rises by one per purchase, so four purchases leave 5.
    EXPECT_FLOAT_EQ(BuyManager::BuyIndex(), 5);
    EXPECT_EQ(world.Service<SoundEffects>().CountOf("buy"), 4) << "every purchase sounds";
}

TEST_F(ShopTest, AFullBoardChargesNothingButStillUsesAFreePart) {
    ClearBoard();
    for (GridPointData* c : board().AllCells()) {
        if (!c->IsLockedInternal()) Put(c->rowIndex, c->columnIndex, types::CAP, 0);
    }
    SetCash(10000);
    ASSERT_FALSE(board().CanSpawnObject());
    shop->BuyPart();
    EXPECT_EQ(CashManager::Instance->CurrentCash(), 10000);
    // The refused purchase leaves the index at 1, so it does not make the next part dearer either.
    EXPECT_FLOAT_EQ(BuyManager::BuyIndex(), 1);
    BuyManager::SetFreePartsAllowed(2);
    shop->BuyPart();
    // A free part is used up even though the full board had no room for it: 2 becomes 1, with the
    // cash unchanged.
    EXPECT_EQ(BuyManager::FreePartsAllowed(), 1);
    EXPECT_EQ(CashManager::Instance->CurrentCash(), 10000);
}

// The first press uses the free boost, lifting the base rate from 5 to 10 without touching the
// cash. The paid presses then grow by a quarter, 140, 175, 218.75, and take 1000 down to 860, 685
// and 466.25.
TEST_F(ShopTest, FreeUpgradeGivesTenThenPricesRun140_175_218) {
    IdleMoneyGenerator::SetMinimumRevenue(5);
    SetCash(1000);
    shop->IncomeMultiplier();
    EXPECT_EQ(IdleMoneyGenerator::MinimumRevenue(), 10);
    EXPECT_EQ(CashManager::Instance->CurrentCash(), 1000);
    double cash = 1000;
    for (double expected : {140.0, 175.0, 218.75}) {
        EXPECT_DOUBLE_EQ(BuyManager::InitialPriceIncome(), expected);
        shop->IncomeMultiplier();
        cash -= expected;
        EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), cash);
    }
}

TEST_F(ShopTest, CaptionsOfAFreshGameAndAfterTheFreeUpgrade) {
    auto* buyCaption = world.CreateObject("BuyCaption")->AttachComponent<Text>();
    auto* incomeCaption = world.CreateObject("IncomeCaption")->AttachComponent<Text>();
    SceneObject* freeMarker = world.CreateObject("FreeMarker");
    auto* incomeButton = world.CreateObject("IncomeButton")->AttachComponent<Button>();
    shop->buyPartButtonText = buyCaption;
    shop->incomeText = incomeCaption;
    shop->freeRevenueBoostImage = freeMarker;
    shop->incomeButton = incomeButton;
    // With no cash the income button can be interactable only because the first upgrade is free;
    // once that is used, the same cash disables it.
    SetCash(0);
    Step();
    EXPECT_EQ(buyCaption->text, "BUY PARTS " + Utilities::CashFormatter(50, true, "F2"));
    EXPECT_EQ(incomeCaption->text, "");
    EXPECT_TRUE(freeMarker->liveSelf());
    EXPECT_TRUE(incomeButton->interactable);
    shop->IncomeMultiplier();
    Step();
    EXPECT_EQ(incomeCaption->text, Utilities::CashFormatter(140, true, "F2"));
    EXPECT_FALSE(freeMarker->liveSelf());
    EXPECT_FALSE(incomeButton->interactable);  // 140 > 0 and no advert
}

// The caption offers half of the current part price: 125 / 2 = 62.5.
TEST_F(ShopTest, TheSellBackCaptionFollowsThePartPrice) {
    shop->SetInitialPriceBuyPart(125);
    Step();
    EXPECT_EQ(shop->sellCashText->text, "Sell Back " + Utilities::CashFormatter(62.5, true, "F2"));
}

// A damaged save's negative prices would pay the player for a purchase: each reads as its
// default instead.
TEST_F(ShopTest, StoredNegativePricesReadAsTheirDefaults) {
    ClearBoard();
    SaveStore::SetString("InitialPriceBuyPart", "-100");
    SaveStore::SetString("initialPriceIncome", "-1e6");
    // Spends the free boost first; otherwise the income step would cost nothing and its price
    // would not be tested.
    BuyManager::SetFreeRevenueBoostAllowed(0);
    SetCash(1000);
    shop->BuyPart();
    // The default part price is 50, so 1000 becomes 950; the default income price of 140 then
    // leaves 810. Had the stored values been used, the cash would have risen.
    EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), 950);
    shop->IncomeMultiplierInternalLogic();
    EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), 810);
}

TEST_F(ShopTest, AtTheIncomeStepThePressRunsThePopEffectInstead) {
    world.CreateObject("Tutorial")->AttachComponent<TutorialManager>();
    auto* effect = world.CreateObject("Effect")->AttachComponent<IncreaseRevenueEffect>();
    TutorialManager::SetIsTutorialCompleted(false);
    TutorialManager::SetCurrentStep(3);
    FBAnalytics::SetIsIncomeTutorialOn(true);  // else a start passes the step
    Step();
    SetCash(1000);
    shop->IncomeMultiplier();
    EXPECT_EQ(BuyManager::FreeRevenueBoostAllowed(), 1);  // not bought yet
    // Just past the 2.6 s at which the effect makes the purchase, so the free boost is now spent
    // and the rate is 10.
    Wait(2.7f);
    EXPECT_EQ(BuyManager::FreeRevenueBoostAllowed(), 0);
    EXPECT_EQ(IdleMoneyGenerator::MinimumRevenue(), 10);
    (void)effect;
}

// The advert paths: a part or an income step for a watched advert, nothing for one refused or
// closed without an answer; never a price, a counter or the cash.
struct AdvertCase {
    const char* name;
    RewardedOutcome advert;
    bool fillTheBoardBeforeTheSpawn;
    // True when the advert is earned, even if the board is full by then. The income test uses this
    // flag alone, so the filled-board case still raises the income there.
    bool pays;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const AdvertCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopAdvertTest : public ShopTest, public ::testing::WithParamInterface<AdvertCase> {
  protected:
    void SetUp() override {
        ShopTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only; without this check
        // the lines below would go on with a null shop.
        if (HasFatalFailure()) return;
        AddRewardedAdverts(world, [this] { Step(); });
        ClearBoard();
        // 30 is less than either price, 50 or 140, so a part or an income step gained here cannot
        // have been paid for in cash.
        SetCash(30);
        BuyManager::SetFreeRevenueBoostAllowed(0);
        IdleMoneyGenerator::SetMinimumRevenue(20);
        NextAdvert(world, GetParam().advert);
    }
    int PartsOnTheBoard() {
        int n = 0;
        for (GridPointData* c : board().AllCells()) n += !c->IsLockedInternal() && c->isOccupied();
        return n;
    }
    // These are a fresh game's prices and index, so an advert that counted as a purchase would
    // show up as a price of 100 or an index of 2.
    void ExpectPricesAndCashUntouched() {
        EXPECT_DOUBLE_EQ(CashManager::Instance->CurrentCash(), 30);
        EXPECT_DOUBLE_EQ(shop->InitialPriceBuyPart(), 50);
        EXPECT_DOUBLE_EQ(shop->InitialPriceIncome(), 140);
        EXPECT_FLOAT_EQ(BuyManager::BuyIndex(), 1);
        EXPECT_EQ(BuyManager::FreeRevenueBoostAllowed(), 0);
    }
};

TEST_P(ShopAdvertTest, APartForAWatchedAdvertComesAFifthOfASecondLater) {
    const AdvertCase& c = GetParam();
    shop->BuyPartWithAd();
    // The answer: at once when refused, at the advert's end (3 s) when earned.
    for (int i = 0; i < 240 && world.Service<AdsClient>().showingFullScreen(); ++i) Step();
    Step();
    EXPECT_EQ(PartsOnTheBoard(), 0);  // not yet: the spawn waits 0.2 s
    // Takes away the room during the 0.2 s wait, after the advert was earned, so the spawn itself
    // has to cope with a full board.
    if (c.fillTheBoardBeforeTheSpawn) {
        for (GridPointData* cell : board().AllCells()) {
            if (!cell->IsLockedInternal()) Put(cell->rowIndex, cell->columnIndex, types::CAP, 0);
        }
    }
    // Counted after the filling, so the added parts are not mistaken for the advert's reward.
    int before = PartsOnTheBoard();
    Wait(0.3f);
    EXPECT_EQ(PartsOnTheBoard(), before + (c.pays && !c.fillTheBoardBeforeTheSpawn ? 1 : 0));
    ExpectPricesAndCashUntouched();
}

TEST_P(ShopAdvertTest, AnIncomeStepForAWatchedAdvert) {
    const AdvertCase& c = GetParam();
    shop->revenueIncreaseRateMinimum = shop->revenueIncreaseRateMaximum = 0.25f;
    // The generator's own rate sets the gain: 20 raised by 0.5 is 30. The shop's 0.25 would have
    // given 25.
    if (auto* income = IdleMoneyGenerator::Instance.Get())
        income->revenueIncreaseRateMinimum = income->revenueIncreaseRateMaximum = 0.5f;
    shop->IncomeMultiplierWithAd();
    // Outlasts the 3 s advert, so an earned answer has arrived before the rate is read.
    Wait(4);
    EXPECT_DOUBLE_EQ(IdleMoneyGenerator::MinimumRevenue(), c.pays ? 30 : 20);
    ExpectPricesAndCashUntouched();
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Adverts, ShopAdvertTest,
    ::testing::Values(AdvertCase{"Earned", RewardedOutcome::Earn, false, true},
                      AdvertCase{"EarnedButTheBoardFilledMeanwhile", RewardedOutcome::Earn, true,
                                 true},
                      AdvertCase{"Refused", RewardedOutcome::Refuse, false, false},
                      AdvertCase{"FailedToOpen", RewardedOutcome::FailOpen, false, false},
                      AdvertCase{"ClosedWithoutAnswer", RewardedOutcome::Close, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
