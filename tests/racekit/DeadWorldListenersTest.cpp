// A world torn down without its lifecycle calls (a test's world, the host's exit) leaves no
// listener behind on the kit's notifications, which outlive every world.

#include <gtest/gtest.h>

#include "platform/racing/GameOptions.h"
#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/World.h"
#include "racekit/ControlUI.h"
#include "racekit/TotalMoney.h"
#include "ui/HideObjectIfShadowsEnabled.h"

namespace bt {
namespace {

TEST(DeadWorldListenersTest, ThreeWorldsGoneLeaveNoListenerOnMoneyOrOptions) {
    for (int i = 0; i < 3; ++i) {
        World world;
        world.CreateObject("Money")->AttachComponent<TotalMoney>();
        world.CreateObject("FakeShadow")->AttachComponent<HideObjectIfShadowsEnabled>();
        world.CreateObject("Arrows")->AttachComponent<ControlUI>();
        world.Step(0.02f);
        EXPECT_EQ(PlayerProfile::OnMoneyChanged().size(), 1u);
    }
    EXPECT_EQ(PlayerProfile::OnMoneyChanged().size(), 0u);
    EXPECT_EQ(GameOptions::OnShadowQualityChanged().size(), 0u);
    EXPECT_EQ(GameOptions::OnControlTypeChanged().size(), 0u);
    EXPECT_EQ(GameOptions::OnCameraIndexChanged().size(), 0u);
}

}  // namespace
}  // namespace bt
