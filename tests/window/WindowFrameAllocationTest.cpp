// A steady windowed frame allocates nothing on the main thread: the merge board at rest, drawn
// into an offscreen window every frame as the windowed host draws it. Skipped where no OpenGL
// context can be made and under the sanitizer (it keeps its own allocation functions).
// BRISKTIDE_ALLOC_TRACE=1 prints the stack of each counted allocation.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Console.h"
#include "app/GameSession.h"
#include "platform/services/Log.h"
#include "render/FrameRenderer.h"
#include "render/GameWindow.h"

#include "support/ThreadAllocations.h"

namespace bt {
namespace {

constexpr float kFrame = 1.0f / 60;
// Past the intro tweens and first commits, and past the idle caption's first showing (its
// glyphs are made once, when it first shows): every label and shader of the board at rest.
constexpr int kWarmFrames = 600;
constexpr int kCountedFrames = 300;

TEST(WindowFrameAllocationTest, MergeBoardAtRest) {
    if (!kCountsAllocations) GTEST_SKIP() << "the sanitizer keeps its own allocation functions";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    GameWindow window;
    std::string error;
    if (!window.Open(WindowSettings{}, true, error))
        GTEST_SKIP() << "no OpenGL context under the offscreen driver: " << error;

    std::string pattern = (std::filesystem::temp_directory_path() / "bt-walloc-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Log::SetStderrEnabled(false);
    {
        HostOptions options;
        options.saveDir = pattern;
        options.saveDirGiven = true;
        options.seed = 1;
        options.clock = "2026-01-01 12:00:00";
        GameSession session(options);
        FrameRenderer renderer;
        ASSERT_TRUE(renderer.ok());
        session.SetAfterFrame([&](float) {
            Vector2 size = window.DrawableSize();
            renderer.Render(session.world(), static_cast<int>(size.x), static_cast<int>(size.y));
            window.Swap();
        });
        Console console(session);
        const std::string lines[] = {"store set int CurrentStep 20",
                                     "store set int IsTutorialCompleted 1", "scene Merge",
                                     "frames " + std::to_string(kWarmFrames)};
        for (const std::string& line : lines) {
            ASSERT_TRUE(console.RunLine(line, error)) << line << ": " << error;
        }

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
    Log::SetStderrEnabled(true);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}

}  // namespace
}  // namespace bt
