// Steady frames allocate nothing on the main thread: the merge board at rest and in a drag,
// a fight and a car race, headless, reached as the player reaches them. Only the calling
// thread's allocations count (the store's writer thread commits on its own). Set
// BRISKTIDE_ALLOC_TRACE=1 to print the stack of each counted allocation (addresses for
// addr2line).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <ostream>
#include <string>

#include "app/Console.h"
#include "app/GameSession.h"
#include "platform/input/InputState.h"
#include "platform/services/Log.h"

#include "support/TempDir.h"
#include "support/TestGameOptions.h"
#include "support/TestPaths.h"
#include "support/ThreadAllocations.h"

namespace bt {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmFrames = 240;  // intro tweens and first commits are over
constexpr int kCountedFrames = 120;

// A headless game on a save of its own, driven through the console as a script would.
class Game {
  public:
    Game() {
        Log::SetStderrEnabled(false);
        session_ = std::make_unique<GameSession>(test::TestGameOptions(1, dir_.Path()));
        console_ = std::make_unique<Console>(*session_);
    }
    ~Game() {
        console_.reset();
        session_.reset();
        Log::SetStderrEnabled(true);
    }
    void Run(const std::string& line) {
        std::string error;
        ASSERT_TRUE(console_->RunLine(line, error)) << line << ": " << error;
    }
    void StartPastTheTutorial(const std::string& scene) {
        Run("store set int CurrentStep 20");
        Run("store set int IsTutorialCompleted 1");
        Run("scene " + scene);
        Run("frames " + std::to_string(kWarmFrames));
    }
    // The playthrough script up to (and including) the line that starts with `marker`.
    void PlayUntil(const std::string& marker) {
        std::ifstream in(std::filesystem::path(bt::test::E2eDir()) / "playthrough.console");
        ASSERT_TRUE(in);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            Run(line);
            if (line.rfind(marker, 0) == 0) return;
        }
        FAIL() << "the playthrough has no line " << marker;
    }
    void Frame() { session_->Frame(kFrame); }
    InputState& input() { return session_->world().Service<InputState>(); }

    // This thread's allocations over `frames` frames, per frame. Frames that hand the store's
    // batch to its writer are counted apart: the hand-over refills a batch the writer gave
    // back, which allocates only when a commit holds longer keys or texts than that batch did.
    struct Counts {
        double steady = 0;        // per frame without a commit
        long long inCommits = 0;  // in all the frames with one
    };
    template <class BeforeFrame>
    Counts AllocationsPerFrame(int frames, BeforeFrame before) {
        Counts counts;
        long long steady = 0;
        int steadyFrames = 0;
        for (int i = 0; i < frames; ++i) {
            before(i);
            const auto commits = session_->world().Prefs().GetFigures().commits;
            thread_allocations::Start();
            Frame();
            long long allocations = thread_allocations::Stop();
            if (session_->world().Prefs().GetFigures().commits != commits) {
                counts.inCommits += allocations;
            } else {
                steady += allocations;
                ++steadyFrames;
            }
        }
        counts.steady = static_cast<double>(steady) / std::max(1, steadyFrames);
        ::testing::Test::RecordProperty("allocations_in_commit_frames",
                                        static_cast<int>(counts.inCommits));
        return counts;
    }
    Counts AllocationsPerFrame(int frames) {
        return AllocationsPerFrame(frames, [](int) {});
    }

  private:
    test::TempDir dir_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<Console> console_;
};

TEST(FrameAllocationTest, MergeBoardAtRest) {
    if (!kCountsAllocations) GTEST_SKIP() << "the sanitizer keeps its own allocation functions";
    Game game;
    game.StartPastTheTutorial("Merge");
    EXPECT_EQ(game.AllocationsPerFrame(kCountedFrames).steady, 0);
}

TEST(FrameAllocationTest, MergeBoardWhileDragging) {
    if (!kCountsAllocations) GTEST_SKIP() << "the sanitizer keeps its own allocation functions";
    Game game;
    for (const char* line : {"store set int isOccupied0,0 1", "store set int type0,0 1",
                             "store set int levelNumber0,0 3", "store set int isOccupied0,2 1",
                             "store set int type0,2 0", "store set int levelNumber0,2 3"}) {
        game.Run(line);
    }
    game.StartPastTheTutorial("Merge");
    game.Run("move-to cell 0 1");
    game.Frame();
    Vector2 a = game.input().PointerPosition();
    game.Run("press-at cell 0 0");
    game.Frame();
    Vector2 b = game.input().PointerPosition();
    auto sweep = [&](int frame) {
        Vector2 from = frame % 60 < 30 ? a : b;
        Vector2 to = frame % 60 < 30 ? b : a;
        float t = static_cast<float>(frame % 30) / 30.0f;
        game.input().QueuePointerMove(from + (to - from) * t);
    };
    for (int i = 0; i < 60; ++i) {
        sweep(i);
        game.Frame();
    }
    EXPECT_EQ(game.AllocationsPerFrame(kCountedFrames, sweep).steady, 0);
}

// A mode reached by playing the playthrough up to one of its lines, then left to settle.
struct PlayedCase {
    const char* name;
    const char* until;  // the playthrough line that starts the mode
    int settleFrames;
};

void PrintTo(const PlayedCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayedFrameAllocationTest : public ::testing::TestWithParam<PlayedCase> {};

TEST_P(PlayedFrameAllocationTest, SteadyFramesAllocateNothing) {
    if (!kCountsAllocations) GTEST_SKIP() << "the sanitizer keeps its own allocation functions";
    Game game;
    game.PlayUntil(GetParam().until);
    for (int i = 0; i < GetParam().settleFrames; ++i) game.Frame();
    EXPECT_EQ(game.AllocationsPerFrame(kCountedFrames).steady, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayedFrameAllocationTest,
                         ::testing::Values(PlayedCase{"Fight",
                                                      "click @Canvas/FightPanel/AcceptButton", 30},
                                           PlayedCase{"CarRace", "race autopilot on", 60}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt

namespace bt {
namespace {

// Taps for income on free screen, with the "+$" numbers and sparks at the finger: the tap
// feedback comes from its pools, so the taps cost no more than they did without it.
TEST(FrameAllocationTest, MergeBoardWhileTapping) {
    if (!kCountsAllocations) GTEST_SKIP() << "the sanitizer keeps its own allocation functions";
    Game game;
    game.StartPastTheTutorial("Merge");
    const Vector2 points[] = {{300, 700}, {760, 640}, {540, 560}};
    auto tap = [&](int frame) {
        if (frame % 6 == 0) game.input().QueuePointer(true, points[(frame / 6) % 3]);
        if (frame % 6 == 1) game.input().QueuePointer(false, points[(frame / 6) % 3]);
    };
    // Long enough for the meter's list of taps and the labels' texts to reach their size.
    for (int i = 0; i < 360; ++i) {
        tap(i);
        game.Frame();
    }
    game.Run("set TapBurst.enabled false");
    const double without = game.AllocationsPerFrame(kCountedFrames, tap).steady;
    game.Run("set TapBurst.enabled true");
    const double withFeedback = game.AllocationsPerFrame(kCountedFrames, tap).steady;
    // A commit may fall on a tap frame in one window and not the other, which moves a tap's
    // own costs (the meter, its sound) by a frame; one allocation per tap would add 1/6.
    EXPECT_NEAR(withFeedback, without, 0.05);
}

}  // namespace
}  // namespace bt
