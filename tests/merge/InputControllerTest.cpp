// The steering axes from touches, and the UI ray tester's priority.

#include <gtest/gtest.h>

#include "merge/InputController.h"
#include "merge/WorldRaycaster.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Feeds one InputController with queued pointer events and checks the Delta and Dir it works out,
// and the axis and button that other code reads through Input. An event waits in the world's
// InputState until the next world.Step, so a test queues, steps and then looks. The last test
// needs no world: it reads a WorldRaycaster's priority through its base class.
class InputControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        controller = world.CreateObject("Steer")->AttachComponent<InputController>();
        controller->E_inputType = InputType::Touch;
        controller->Scenctivity = 0;  // the anchor stays where the press began
        controller->DeScenctivity = 6;
        world.Step(kFrame);
    }
    static constexpr float kFrame = 1.0f / 60;
    World world;
    InputController* controller = nullptr;
};

TEST_F(InputControllerTest, AShortDragToTheLeftRoundsToNoInput) {
    InputState& input = world.Service<InputState>();
    input.QueuePointer(true, {540, 900});
    world.Step(kFrame);
    EXPECT_TRUE(controller->isMouseDown);
    input.QueuePointerMove({530, 900});
    world.Step(kFrame);
    // Delta is positive although x fell from 540 to 530, so it holds the distance without the
    // side; the side shows in the sign of Dir.x.
    EXPECT_NEAR(controller->Delta, 10.0f / 1080, 1e-6);
    EXPECT_EQ(controller->Dir, Vector2(0, 0));  // (-0.00926, 0.00926) falls in the dead zone
    EXPECT_FLOAT_EQ(Input::AxisValue("Horizontal"), 0);
}

TEST_F(InputControllerTest, AFingerHeldStillReleasesTapnHoldAndDecays) {
    InputState& input = world.Service<InputState>();
    input.QueuePointer(true, {540, 900});
    world.Step(kFrame);
    input.QueuePointerMove({700, 900});
    world.Step(kFrame);
    // From 540 to 700 is 160 / 1080 = 0.148, which is past the dead zone, so both axes carry it
    // unrounded.
    float drive = 160.0f / 1080;
    EXPECT_NEAR(controller->Dir.x, drive, 1e-5);
    EXPECT_NEAR(controller->Dir.y, drive, 1e-5);
    EXPECT_NEAR(Input::AxisValue("Vertical"), drive, 1e-5);
    world.Step(kFrame);  // the virtual button shows from the next frame
    EXPECT_TRUE(Input::GetButton("TapnHold"));
    world.Step(kFrame);  // still: stationary
    EXPECT_LT(controller->Dir.y, drive);
    world.Step(kFrame);
    EXPECT_FALSE(Input::GetButton("TapnHold"));
    input.QueuePointerMove({400, 900});
    world.Step(kFrame);
    // 400 lies left of the press at 540, so x changes sign while y stays positive.
    EXPECT_LT(controller->Dir.x, 0);
    EXPECT_GT(controller->Dir.y, 0);  // the drive is never negative
    world.Step(kFrame);
    EXPECT_TRUE(Input::GetButton("TapnHold"));
}

TEST(WorldRaycasterTest, ReportsItsOwnSortOrder) {
    WorldRaycaster raycaster;
    raycaster.sortOrder = 7;
    const WidgetHitTester& base = raycaster;
    EXPECT_EQ(base.sortOrderPriority(), 7);
}

}  // namespace
}  // namespace bt
