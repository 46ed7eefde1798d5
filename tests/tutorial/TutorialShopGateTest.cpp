// The real merge scene's checkpoints and the shop's two buttons: with a remote tutorial step
// on, no button is offered that would spoil that step before it comes; with both off the shop
// is open from the first checkpoint.

#include <gtest/gtest.h>

#include "economy/BuyManager.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"
#include "tutorial/TutorialManager.h"

namespace bt::test {
namespace {

struct GateCase {
    const char* name;
    bool tapStep, incomeStep;
    int step;
    bool buyShown, incomeShown;
};

void PrintTo(const GateCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialShopGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(TutorialShopGateTest, ShopButtonsFollowTheStepsToCome) {
    const GateCase& c = GetParam();
    LogCapture log;
    World world;
    SaveStore::SetInt("IsTapTapTutorialOn", c.tapStep ? 1 : 0);
    SaveStore::SetInt("IsIncomeTutorialOn", c.incomeStep ? 1 : 0);
    SaveStore::SetInt("CurrentStep", c.step);
    ASSERT_TRUE(world.OpenSceneNow("Merge")) << world.lastSceneError();
    for (int i = 0; i < 2; ++i) world.Step(1.0f / 60);
    BuyManager* shop = BuyManager::Instance.Get();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->buyPartButton->sceneObject().liveInTree(), c.buyShown);
    EXPECT_EQ(shop->incomeButton->sceneObject().liveInTree(), c.incomeShown);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialShopGateTest,
    ::testing::Values(
        // Remote steps off: the shop as a fresh game shows it.
        GateCase{"OffAtZero", false, false, 0, true, true},
        GateCase{"OffAtFour", false, false, 4, true, true},
        // The income step to come: its button waits for it.
        GateCase{"BothOnAtZero", true, true, 0, true, false},
        GateCase{"BothOnAtOne", true, true, 1, true, false},
        // The tap step pays income: no parts are bought until the gifts are placed.
        GateCase{"BothOnAtTwo", true, true, 2, false, false},
        GateCase{"BothOnAtThree", true, true, 3, false, true},
        GateCase{"BothOnAtFive", true, true, 5, false, true},
        GateCase{"BothOnAtSix", true, true, 6, true, true},
        GateCase{"IncomeOnlyAtOne", false, true, 1, true, false},
        GateCase{"TapOnlyAtZero", true, false, 0, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
