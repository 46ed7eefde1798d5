// The income step's pop effect: the purchase 2.6 s after the press, the step 0.4 s later.

#include <gtest/gtest.h>

#include "economy/BuyManager.h"
#include "economy/EconomyFixture.h"
#include "economy/IncreaseRevenueEffect.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/WidgetRect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bt::test {
namespace {

class RevenueEffectTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        SaveStore::SetInt("IsIncomeTutorialOn", 1);
        AddTutorial(3);
        shop = world.CreateObject("Shop")->AttachComponent<BuyManager>();
        effect = world.CreateObject("Effect")->AttachComponent<IncreaseRevenueEffect>();
        auto label = [&](const char* name) {
            SceneObject* o = world.CreateObject(name);
            o->EnsureWidgetRect();
            return o->AttachComponent<Text>();
        };
        effect->initialText = label("Income");
        effect->plusText = label("Plus");
        effect->incrementText = label("Increment");
        effect->increaseRevenueBtn = world.CreateObject("IncomeButton")->AttachComponent<Button>();
        for (auto* rect :
             {&effect->toScaleRect, &effect->imageInitialRect, &effect->imageTargetRect}) {
            SceneObject* o = world.CreateObject("Rect");
            o->EnsureWidgetRect();
            *rect = o;
        }
        effect->imageTargetRect->widgetRect()->extraSize = {300, 300};
        Step();
    }
    BuyManager* shop = nullptr;
    IncreaseRevenueEffect* effect = nullptr;
};

TEST_F(RevenueEffectTest, BuysAfterTwoPointSixSecondsAndCompletesTheStepAfterThree) {
    EXPECT_EQ(effect->plusText->sceneObject().widgetRect()->anchorOffset.y, 10);  // raised
    WidgetRect& highlight = *effect->toScaleRect->widgetRect();
    const Vector2 rest = highlight.extraSize;
    ASSERT_NE(rest, Vector2(300, 300));
    shop->IncomeMultiplier();
    EXPECT_FALSE(effect->increaseRevenueBtn->enabled());
    // Each stage starts on the frame after the last one ends, so allow one frame of 1/8 s.
    Vector2 largest = rest;
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (highlight.extraSize.x > largest.x) largest = highlight.extraSize;
        }
    };
    watch(8);  // 1 s: the highlight has not moved yet
    EXPECT_EQ(highlight.extraSize, rest);
    watch(12);                              // 2.5 s
    EXPECT_EQ(largest, Vector2(300, 300));  // grown to the target rectangle
    EXPECT_EQ(BuyManager::FreeRevenueBoostAllowed(), 1);
    watch(2);  // 2.75 s
    EXPECT_EQ(BuyManager::FreeRevenueBoostAllowed(), 0);
    EXPECT_EQ(IdleMoneyGenerator::MinimumRevenue(), 10);
    EXPECT_FALSE(effect->plusText->sceneObject().liveSelf());
    EXPECT_EQ(highlight.extraSize, rest);                 // and back
    EXPECT_FALSE(effect->increaseRevenueBtn->enabled());  // off while the effect runs
    Step(1);                                              // 2.875 s
    EXPECT_EQ(TutorialManager::CurrentStep(), 3);
    Step(3);  // 3.25 s
    EXPECT_EQ(TutorialManager::CurrentStep(), 4);
    // The effect is over: the income button works again.
    EXPECT_TRUE(effect->increaseRevenueBtn->enabled());
}

TEST_F(RevenueEffectTest, HaltsWhileGameTimeIsPaused) {
    shop->IncomeMultiplier();
    Step(8);
    Time::SetTimeScale(0);
    Step(40);
    EXPECT_EQ(BuyManager::FreeRevenueBoostAllowed(), 1);
    Time::SetTimeScale(1);
    Step(14);
    EXPECT_EQ(BuyManager::FreeRevenueBoostAllowed(), 0);
}

}  // namespace
}  // namespace bt::test
