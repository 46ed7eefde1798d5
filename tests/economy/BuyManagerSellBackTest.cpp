// The part of the shop the board calls: the sell-back look, its caption and its payment.

#include <gtest/gtest.h>

#include "economy/BuyManager.h"
#include "foundation/CashManager.h"
#include "platform/runtime/World.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorialManager.h"

namespace bt {
namespace {

// A shop with just the parts the sell-back needs, and no tutorial manager, which the shop treats
// as a finished tutorial.
class BuyManagerSellBackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cash = world.CreateObject("Wallet")->AttachComponent<CashManager>();
        shop = world.CreateObject("Shop")->AttachComponent<BuyManager>();
        shop->sellCashText = world.CreateObject("Caption")->AttachComponent<Text>();
        shop->sellCashReady = world.CreateObject("Ready");
        shop->sellCashDefault = world.CreateObject("Default");
        // The caption and both looks are wired before this first frame, so the shop already has
        // them when it first runs.
        world.Step(1.0f / 60);
    }
    World world;
    CashManager* cash = nullptr;
    BuyManager* shop = nullptr;
};

TEST_F(BuyManagerSellBackTest, PaysAndShowsHalfTheCurrentPartPrice) {
    // The part price has not been set yet, so this is half of the shop's starting price of 50.
    EXPECT_EQ(shop->sellCashText->text, "Sell Back $25");
    shop->AddCashBack();
    EXPECT_DOUBLE_EQ(cash->CurrentCash(), 25);
    shop->SetInitialPriceBuyPart(3100);
    // The caption is read only after a frame has passed since the price change.
    world.Step(1.0f / 60);
    EXPECT_EQ(shop->sellCashText->text, "Sell Back $1.55 K");
    shop->AddCashBack();
    // Half of 3100 is 1550, added to the 25 already paid.
    EXPECT_DOUBLE_EQ(cash->CurrentCash(), 1575);
}

TEST_F(BuyManagerSellBackTest, TheReadyLookShowsOnlyOnceTheTutorialIsDone) {
    shop->SetSellNowState(true);  // no tutorial in this scene: counts as done
    EXPECT_TRUE(shop->sellCashReady->liveSelf());
    EXPECT_FALSE(shop->sellCashDefault->liveSelf());
    shop->SetSellNowState(false);
    EXPECT_FALSE(shop->sellCashReady->liveSelf());
    EXPECT_TRUE(shop->sellCashDefault->liveSelf());

    world.CreateObject("Tutorial")->AttachComponent<TutorialManager>();
    TutorialManager::SetIsTutorialCompleted(false);
    world.Step(1.0f / 60);
    // During the tutorial neither look shows, not even the default one, although the ready state
    // is asked for.
    shop->SetSellNowState(true);
    EXPECT_FALSE(shop->sellCashReady->liveSelf());
    EXPECT_FALSE(shop->sellCashDefault->liveSelf());
}

}  // namespace
}  // namespace bt
