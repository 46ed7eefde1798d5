// The merge wallet: the label follows the balance every frame, and a reward is credited at
// once, with coins thrown towards the wallet and a tick of sound while it counts up.

#include <gtest/gtest.h>

#include "foundation/CashManager.h"
#include "platform/audio/SoundEffects.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

TEST(CashManagerTest, ARewardIsCreditedAtOnceWithCoinsAndTicks) {
    World world;
    auto* cash = world.CreateObject("Wallet")->AttachComponent<CashManager>();
    cash->SetCurrentCash(100);
    cash->currentCashText = world.CreateObject("CashText")->AttachComponent<Text>();
    auto* coins = world.CreateObject("Coins")->AttachComponent<ParticleSystem>();
    coins->playOnAwake = false;
    coins->startLifetime = 1.1f;
    coins->Stop();
    cash->rewardCoins = coins;
    world.Step(0.1f);
    EXPECT_EQ(cash->currentCashText->text, "$ 100");

    cash->AddReward(400);
    EXPECT_DOUBLE_EQ(cash->CurrentCash(), 500) << "credited at once: a quit loses nothing";
    EXPECT_EQ(coins->particleCount(), CashManager::kRewardCoins);
    const int ticks = world.Service<SoundEffects>().CountOf("coin");
    world.Step(0.1f);
    EXPECT_EQ(cash->currentCashText->text, "$ 500") << "the window counts it up";
    for (int i = 0; i < 9; ++i) world.Step(0.1f);
    EXPECT_EQ(world.Service<SoundEffects>().CountOf("coin") - ticks, 2) << "it ticks as it counts";
    for (int i = 0; i < 20; ++i) world.Step(0.1f);
    EXPECT_EQ(coins->particleCount(), 0) << "the coins have landed";

    // Plain credits (passive income, the shop) show at once, as before.
    cash->AddCashInstant(1000);
    world.Step(0.1f);
    EXPECT_EQ(cash->currentCashText->text, "$ 1.50 K");
}

}  // namespace
}  // namespace bt
