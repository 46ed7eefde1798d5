// The win window's needle: swinging between its ends, the multiplier under it, freezing.

#include <gtest/gtest.h>

#include "match/LevelCompleteFinalMomentumUIController.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"

namespace bt::test {
namespace {

// Checks the needle of the win window, which moves a value back and forth between 0 and 1 and
// looks up the multiplier for it in a list of ranges. Stepping the world advances the value and
// refreshes both the multiplier and the needle's angle, until stop is set. The lookup is also
// tested alone, without a step.
class LevelCompleteFinalMomentumUIControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneObject* o = world.CreateObject("Win");
        win = o->AttachComponent<LevelCompleteFinalMomentumUIController>();
        // The five ranges cover 0 to 1 without gaps and share their ends; entry i of the
        // multiplier list belongs to range i.
        win->ranges = {{0, 0.2f}, {0.2f, 0.4f}, {0.4f, 0.6f}, {0.6f, 0.8f}, {0.8f, 1}};
        win->xMultiplierValue = {2, 3, 5, 3, 2};
        win->movementSpeed = 1;
        win->claimButton = world.CreateObject("Claim")->AttachComponent<Button>();
        win->niddle = world.CreateObject("Needle");
        win->left = world.CreateObject("Left");
        win->right = world.CreateObject("Right");
        // The two end objects supply the needle's angles: value 0 stands at the 75 degrees of the
        // left one.
        win->left->transform().SetLocalEulerAngles({0, 0, 75});
        win->right->transform().SetLocalEulerAngles({0, 0, 285});
    }
    World world;
    LevelCompleteFinalMomentumUIController* win = nullptr;
};

// 0.2 ends the first range and starts the second, and the first match wins, giving 2. A value
// outside all ranges, such as 1.5, returns the fallback passed in, here -1.
TEST_F(LevelCompleteFinalMomentumUIControllerTest, SharedEndTakesTheEarlierRange) {
    EXPECT_EQ(win->MultiplierAt(0.2f, -1), 2);
    EXPECT_EQ(win->MultiplierAt(0.4f, -1), 3);
    EXPECT_EQ(win->MultiplierAt(0.5f, -1), 5);
    EXPECT_EQ(win->MultiplierAt(1, -1), 2);
    EXPECT_EQ(win->MultiplierAt(1.5f, -1), -1);
}

TEST_F(LevelCompleteFinalMomentumUIControllerTest, NeedleSwingsBetweenTheEndsUntilStopped) {
    // At speed 1 a step moves the value by 0.125, which a float holds exactly, so the sums gather
    // no rounding error. 0.5 + 0.125 = 0.625 falls in the fourth range, multiplier 3.
    world.Step(0.125f);
    EXPECT_FLOAT_EQ(win->currentValue, 0.625f);  // started in the middle, moving right
    EXPECT_EQ(win->multiplierValue, 3);
    EXPECT_FALSE(win->claimButton->interactable);  // no ad facade
    // The value goes through 0.75 and 0.875 to 1, where the direction turns.
    for (int i = 0; i < 3; ++i) world.Step(0.125f);
    EXPECT_FLOAT_EQ(win->currentValue, 1);
    EXPECT_TRUE(win->moveLeft);
    world.Step(0.125f);
    EXPECT_FLOAT_EQ(win->currentValue, 0.875f);
    EXPECT_EQ(win->multiplierValue, 2);
    for (int i = 0; i < 7; ++i) world.Step(0.125f);
    EXPECT_FLOAT_EQ(win->currentValue, 0);
    EXPECT_FALSE(win->moveLeft);
    EXPECT_NEAR(win->niddle->transform().eulerAngles().z, 75, 0.01f);
    win->stop = true;
    world.Step(0.125f);
    EXPECT_FLOAT_EQ(win->currentValue, 0);
    EXPECT_EQ(win->multiplierValue, 2);
}

}  // namespace
}  // namespace bt::test
