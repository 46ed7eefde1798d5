// A frame shown from the still layer (the kept picture of what did not move) is the frame drawn
// whole: the merge board at rest, and again after a shape that had been still for a long time
// moves. Each frame from the layer is compared with the same frame drawn again after the
// renderer forgot its layer. Skipped where no OpenGL context can be made.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/runtime/World.h"
#include "platform/visual/MeshRenderer.h"
#include "support/WindowedGame.h"

namespace bt {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// Pixels that differ between two captures by more than a rounding step. A few may: where two
// shapes meet at the same depth, the one drawn last shows, and the layer draws the still ones
// first.
constexpr int kTies = 16;
int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int count = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(a[i + c] - b[i + c]) > 2) {
                ++count;
                break;
            }
        }
    }
    return count;
}

TEST(StillLayerTest, AKeptPictureShowsWhatAWholeFrameShows) {
    test::WindowedGame game;
    if (!game.ok())
        GTEST_SKIP() << "no OpenGL context under the offscreen driver: " << game.error();
    ASSERT_TRUE(game.StartOnTheBoard(90)) << game.error();
    World& world = game.session().world();
    FrameRenderer& kept = game.renderer();
    auto compare = [&](const char* when) {
        std::vector<unsigned char> fromLayer = kept.Capture(world, kWidth, kHeight);
        kept.ForgetStill();
        std::vector<unsigned char> drawnWhole = kept.Capture(world, kWidth, kHeight);
        ASSERT_EQ(fromLayer.size(), drawnWhole.size());
        EXPECT_LE(Differing(fromLayer, drawnWhole), kTies) << when;
    };
    compare("at rest");

    // Every mesh renderer steps aside (the gym's still shapes among them): the next frame is
    // drawn whole, and the layer kept again later shows them where they went.
    for (MeshRenderer* r : world.ComponentsOfType<MeshRenderer>())
        r->transform().SetPosition(r->transform().position() + Vector3(0.3f, 0, 0));
    game.session().Frame(1.0f / 60);
    compare("the frame after a move");
    for (int i = 0; i < 60; ++i) game.session().Frame(1.0f / 60);
    compare("kept again after the move");

    // One shape among the still ones of its mesh moves: it is drawn where it went, and the
    // others stay as they were kept.
    auto renderers = world.ComponentsOfType<MeshRenderer>();
    ASSERT_NE(renderers.begin(), renderers.end());
    Transform& one = (*renderers.begin())->transform();
    one.SetPosition(one.position() + Vector3(0, 0.5f, 0));
    game.session().Frame(1.0f / 60);
    compare("the frame after one shape moved");
}

// The board's models at rest (the gym, the padlocks, the bin, the fighter) are in the kept
// picture, not drawn again over it every frame: shown from the layer, a frame draws far fewer
// shapes than drawn whole (what moves may take a draw a shape, so draws are no measure).
TEST(StillLayerTest, TheBoardsModelsAtRestComeFromThePicture) {
    test::WindowedGame game;
    if (!game.ok())
        GTEST_SKIP() << "no OpenGL context under the offscreen driver: " << game.error();
    ASSERT_TRUE(game.StartOnTheBoard(90)) << game.error();
    World& world = game.session().world();
    FrameRenderer& renderer = game.renderer();
    (void)renderer.Capture(world, kWidth, kHeight);
    const int fromLayer = renderer.lastShapesDrawn();
    renderer.ForgetStill();
    (void)renderer.Capture(world, kWidth, kHeight);
    const int drawnWhole = renderer.lastShapesDrawn();
    EXPECT_LE(fromLayer, drawnWhole / 2) << drawnWhole << " shapes drawn whole";
}

}  // namespace
}  // namespace bt
