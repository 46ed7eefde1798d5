// The tutorial hand's drag onto the character, on the real merge scene: at the drop end it
// points at the figure from beside it, so the hand does not hide the figure it shows.

#include "merge/MergeSceneFixture.h"
#include "platform/ui/RectLayout.h"
#include "tutorial/HandDragGesture.h"
#include "tutorial/HandPointGraphicController.h"

namespace bt::test {
namespace {

using DragHandTest = MergeSceneTest;

TEST_F(DragHandTest, TheHandPointsAtTheCharacterFromBesideIt) {
    HandDragGesture* gesture = nullptr;
    for (auto* g : world.FindAll<HandDragGesture>(true))
        if (g->dropTarget) gesture = g;
    ASSERT_NE(gesture, nullptr) << "the fit step shows a drag onto the character";
    Put(0, 0, types::TREDMILL, 0);
    gesture->sceneObject().transform().parent()->sceneObject().SetLive(true);
    Wait(gesture->holdSeconds + 0.1f);
    ASSERT_TRUE(gesture->atTarget);
    SceneObject* marker = gesture->toMarker.Get();
    ASSERT_EQ(HandPointGraphicController::HandPoint.Get(), marker);
    auto rect = RectLayout::ScreenRectOf(*marker);
    ASSERT_TRUE(rect);
    Vector2 figure = ScreenOf(character());
    // Beside the figure's arm (about 0.5 units from its middle), at its chest's height.
    EXPECT_GT(rect->Center().x, figure.x + 60) << "the hand's fingertip lies on the figure";
    EXPECT_NEAR(rect->Center().y, figure.y, 40);
    EXPECT_EQ(gesture->ConsoleLine(), "drag cell 0 0 character");
}

}  // namespace
}  // namespace bt::test
