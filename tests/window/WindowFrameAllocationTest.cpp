// A steady windowed frame allocates nothing on the main thread: the merge board at rest, drawn
// into an offscreen window every frame as the windowed host draws it. Skipped where no OpenGL
// context can be made and under the sanitizer (it keeps its own allocation functions).
// BRISKTIDE_ALLOC_TRACE=1 prints the stack of each counted allocation.

#include <gtest/gtest.h>

#include "support/ThreadAllocations.h"
#include "support/WindowedGame.h"

namespace bt {
namespace {

constexpr float kFrame = 1.0f / 60;
// Past the intro tweens and first commits, and past the idle caption's first showing (its
// glyphs are made once, when it first shows): every label and shader of the board at rest.
constexpr int kWarmFrames = 600;
constexpr int kCountedFrames = 300;

TEST(WindowFrameAllocationTest, MergeBoardAtRest) {
    if (!kCountsAllocations) GTEST_SKIP() << "the sanitizer keeps its own allocation functions";
    test::WindowedGame game;
    if (!game.ok())
        GTEST_SKIP() << "no OpenGL context under the offscreen driver: " << game.error();
    ASSERT_TRUE(game.StartOnTheBoard(kWarmFrames)) << game.error();
    GameSession& session = game.session();
    // Frames that hand the store's batch to its writer are left out: that hand-over still
    // copies the rows (the headless test counts them apart too).
    long long steady = 0;
    int steadyFrames = 0;
    for (int i = 0; i < kCountedFrames; ++i) {
        const auto commits = session.world().Prefs().GetFigures().commits;
        thread_allocations::Start();
        session.Frame(kFrame);
        long long allocations = thread_allocations::Stop();
        if (session.world().Prefs().GetFigures().commits != commits) continue;
        steady += allocations;
        ++steadyFrames;
    }
    ASSERT_GT(steadyFrames, kCountedFrames / 2);
    EXPECT_EQ(steady, 0) << "over " << steadyFrames << " steady frames";
}

}  // namespace
}  // namespace bt
