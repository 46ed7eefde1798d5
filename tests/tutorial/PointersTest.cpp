// The tutorial's hand and hint line.

#include <gtest/gtest.h>

#include "platform/runtime/WidgetRect.h"
#include "platform/runtime/World.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/visual/LineRenderer.h"
#include "tutorial/HandPointController.h"
#include "tutorial/HandPointGraphicController.h"
#include "tutorial/TutorialPathController.h"

namespace bt {
namespace {

// Checks the tutorial's two pointers by running a small World frame by frame. In the first half a
// marker makes itself the shared static HandPoint target as it is created, and the hand then moves
// its own anchorOffset towards it on each frame. In the second half a test sets showLine or the
// two targets on the path controller and reads the outcome from the LineRenderer it was given.
// HandPoint outlives a World, so the hand's SetUp clears it before anything else.
class HandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HandPointGraphicController::HandPoint = nullptr;
        canvas = world.CreateObject("Canvas");
        canvas->AttachComponent<Canvas>();
        canvas->EnsureWidgetRect();
        canvas->widgetRect()->anchorMin = {0, 0};
        canvas->widgetRect()->anchorMax = {1, 1};
        canvas->widgetRect()->extraSize = {0, 0};
        SceneObject* handObject = Widget("Hand", {0, 0});
        hand = handObject->AttachComponent<HandPointGraphicController>();
        hand->myImage = handObject->AttachComponent<Image>();
        hand->movementSpeed = 100;
    }
    SceneObject* Widget(const std::string& name, Vector2 at) {
        SceneObject* o = world.CreateObject(name, &canvas->transform());
        o->EnsureWidgetRect();
        o->widgetRect()->anchorOffset = at;
        return o;
    }
    // Attaching the controller is enough to claim HandPoint and to switch the Image off; both hold
    // before a frame has run.
    SceneObject* Marker(const std::string& name, Vector2 at) {
        SceneObject* o = Widget(name, at);
        o->AttachComponent<Image>();
        o->AttachComponent<HandPointController>();
        return o;
    }
    // 0.125 is exact in binary, so frame times add up without rounding: 4 frames are exactly 0.5
    // s.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.125f);
    }

    World world;
    SceneObject* canvas = nullptr;
    HandPointGraphicController* hand = nullptr;
};

TEST_F(HandTest, WithoutAMarkerTheHandIsHiddenAndStill) {
    Step(3);
    EXPECT_FALSE(hand->myImage->enabled());
    EXPECT_EQ(hand->sceneObject().widgetRect()->anchorOffset, Vector2(0, 0));
}

TEST_F(HandTest, TravelsAtItsSpeedAndArrivesExactly) {
    SceneObject* marker = Marker("Marker", {100, 0});
    marker->widgetRect()->extraSize = {100, 100};
    EXPECT_FALSE(marker->FindComponent<Image>()->enabled());  // the marker itself stays invisible
    Step(4);                                                  // 0.5 s at 100 per second
    EXPECT_TRUE(hand->myImage->enabled());
    EXPECT_NEAR(hand->sceneObject().widgetRect()->anchorOffset.x, 50, 1e-3);
    // 5 frames allow 62.5 units but only 50 remain, so the hand has to stop at the target instead
    // of overshooting it.
    Step(5);
    EXPECT_EQ(hand->sceneObject().widgetRect()->anchorOffset, Vector2(100, 0));
}

TEST_F(HandTest, TheLastMarkerSwitchedOffClearsTheTarget) {
    SceneObject* a = Marker("A", {10, 0});
    SceneObject* b = Marker("B", {20, 0});
    EXPECT_EQ(HandPointGraphicController::HandPoint.Get(), b);
    // B holds the target and is still live, yet switching A off clears it: there is no check of
    // whose target it was.
    a->SetLive(false);
    EXPECT_EQ(HandPointGraphicController::HandPoint.Get(), nullptr);
    Step();
    EXPECT_FALSE(hand->myImage->enabled());
}

class LineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneObject* o = world.CreateObject("Path");
        path = o->AttachComponent<TutorialPathController>();
        line = world.CreateObject("Line")->AttachComponent<LineRenderer>();
        path->rendererToUse = line;
        // Switched on first, so that the hidden state the tests start from is the work of Awake.
        line->SetEnabled(true);
        path->Awake();  // wired after creation: hide the line as creation does
        a = world.CreateObject("A");
        b = world.CreateObject("B");
        b->transform().SetPosition({10, 0, 0});
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.125f);
    }
    World world;
    TutorialPathController* path = nullptr;
    LineRenderer* line = nullptr;
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
};

TEST_F(LineTest, ShowsHalfASecondAfterItIsAskedForAndGoesAtOnce) {
    path->showLine = true;
    Step(3);
    EXPECT_FALSE(line->enabled());
    Step(1);  // 0.5 s
    EXPECT_TRUE(line->enabled());
    path->showLine = false;
    Step();
    EXPECT_FALSE(line->enabled());
}

TEST_F(LineTest, AskedForLessThanHalfASecondItNeverShows) {
    path->showLine = true;
    Step(3);
    path->showLine = false;
    // These 1.25 s would outlast the delay if the withdrawn request were still being counted.
    Step(10);
    EXPECT_FALSE(line->enabled());
}

TEST_F(LineTest, StaysHiddenOnceTheFightTutorialIsDone) {
    SaveStore::SetInt("IsRaceTutorialCompleted", 1);
    path->showLine = true;
    Step(10);
    EXPECT_FALSE(line->enabled());
}

TEST_F(LineTest, ArchesOneUnitAboveTheMiddleAndEndsAtTheTarget) {
    path->SetTarget(a, 0);
    path->SetTarget(b, 1);
    ASSERT_EQ(line->positionCount(), TutorialPathController::kPoints);
    // Point i lies at s = (i + 1) / 100: index 0 gives x = 0.1, not the start itself, and index 99
    // gives s = 1, the target.
    Vector3 middle = line->GetPosition(49);  // s = 0.5
    EXPECT_NEAR(middle.x, 5, 1e-3);
    EXPECT_NEAR(middle.y, 1, 1e-3);
    Vector3 first = line->GetPosition(0);
    EXPECT_NEAR(first.x, 0.1f, 1e-4);
    Vector3 last = line->GetPosition(99);
    EXPECT_NEAR(last.x, 10, 1e-3);
    EXPECT_NEAR(last.y, 0, 1e-3);
}

TEST_F(LineTest, TheTextureScrollsWhileShownAndWraps) {
    path->movementSpeed = 1;
    path->showLine = true;
    Step(4);
    float x = line->material.GetTextureOffset(TutorialPathController::BaseMap).x;
    // One frame's worth, not four: the offset moves only from the frame that shows the line.
    EXPECT_NEAR(x, 0.125f, 1e-6);
    // 0.125 + 7 * 0.125 = 1, which wraps to 0.
    Step(7);
    EXPECT_NEAR(line->material.GetTextureOffset(TutorialPathController::BaseMap).x, 0, 1e-4);
}

}  // namespace
}  // namespace bt
