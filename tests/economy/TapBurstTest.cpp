// The tap's "+$" number: cents under ten dollars, then the wallet's short form; what a tap
// earns follows the base rate, the boost and the meter's top, and is nothing under AUTO TAP.

#include <gtest/gtest.h>

#include "economy/ClickPerSecond.h"
#include "economy/IdleMoneyGenerator.h"
#include "economy/RvsController.h"
#include "economy/TapBurst.h"
#include "platform/runtime/World.h"
#include "platform/store/SaveStore.h"

namespace bt {
namespace {

TEST(TapBurstTest, WorthCaptions) {
    struct Case {
        double worth;
        const char* caption;
    };
    for (const Case& c : {Case{0.4166, "+$0.42"}, Case{9.994, "+$9.99"}, Case{12, "+$12"},
                          Case{1500, "+$1.50 K"}}) {
        EXPECT_EQ(TapBurst::WorthCaption(c.worth), c.caption) << c.worth;
    }
}

TEST(TapBurstTest, WorthFollowsTheRateTheMeterAndAutoTap) {
    World world;
    auto* meter = world.CreateObject("Meter")->AttachComponent<ClickPerSecond>();
    meter->maxTaps = 6;
    IdleMoneyGenerator::SetMinimumRevenue(6);
    EXPECT_DOUBLE_EQ(TapBurst::TapWorth(), 0.5);
    meter->tapsPerSecond = 12;  // past the top: the bonus is shared
    EXPECT_DOUBLE_EQ(TapBurst::TapWorth(), 0.25);
    SaveStore::SetFloat("AutoTapTimer", 30);
    EXPECT_DOUBLE_EQ(TapBurst::TapWorth(), 0) << "AUTO TAP holds the meter: a tap adds nothing";
}

}  // namespace
}  // namespace bt
