// The formats' load-and-retry helper beyond the retry delays (AdFormatsTest): an answer that
// arrives after its format is gone is dropped, a failed or a successful one alike.

#include <gtest/gtest.h>

#include "services/BootRig.h"

namespace bt::test {
namespace {

class LateAnswerTest : public ::testing::TestWithParam<bool> {};

TEST_P(LateAnswerTest, IsDroppedWhenTheFormatIsGone) {
    AdsSettings s;
    s.SetFill(AdFormat::Rewarded, GetParam());
    BootRig rig(s);
    rig.initializer->CustomInitialized();
    ASSERT_GT(rig.RunUntil([&] { return !rig.TimesOf("Loading the rewarded ad.").empty(); }, 5), 0);
    rig.world.Destroy(&rig.rewarded->sceneObject());
    rig.Run(3);  // the answer is due 0.5 s after the request; a retry would follow within 1.1 s
    EXPECT_TRUE(rig.TimesOf("Rewarded ad loaded with response").empty());
    EXPECT_TRUE(rig.TimesOf("Rewarded ad failed to load").empty());
    EXPECT_EQ(rig.TimesOf("Loading the rewarded ad.").size(), 1u);
    EXPECT_FALSE(rig.ads->IsRewardedAdAvailable());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LateAnswerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Filled" : "Unfilled"; });

}  // namespace
}  // namespace bt::test
