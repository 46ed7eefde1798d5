// Whole frames of the game's scenes, headless: the merge board at rest and during a drag, a
// fight, a race; heap allocations in a steady-state frame; and the start of the game process
// to the merge scene's first frame.
//
// Targets (medians on the reference machine): merge at rest <= 5 us, merge during a drag
// <= 10 us, fight <= 30 us, race with four cars <= 15 us; 0 allocations per steady-state frame
// of the merge scene, the fight and the race; process start to the merge scene's first frame
// <= 150 ms.
// Each benchmark prints its target as a counter next to the figure ("target_us", "allocs").

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/GameSession.h"
#include "platform/input/InputState.h"
#include "platform/services/Log.h"

// --- the heap allocations of the thread that runs the frames (the store's writer thread commits
// on its own and is not the frame's cost); BRISKTIDE_ALLOC_TRACE=1 prints who allocates
#include "support/TempDir.h"
#include "support/TestGameOptions.h"
#include "support/TestPaths.h"
#include "support/ThreadAllocations.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmFrames = 240;  // the scene's intro tweens and first commits are over

// A headless game on a save of its own, driven through the console as a script would.
class Game {
  public:
    Game() {
        bt::Log::SetStderrEnabled(false);  // a failed console line still shows, as the skip reason
        session_ = std::make_unique<bt::GameSession>(bt::test::TestGameOptions(1, save_.Path()));
        console_ = std::make_unique<bt::Console>(*session_);
    }
    bool Run(const std::string& line, benchmark::State& state) {
        std::string error;
        if (console_->RunLine(line, error)) return true;
        state.SkipWithError(("'" + line + "': " + error).c_str());
        return false;
    }
    // Past the tutorial, with the given scene loaded and warmed up.
    bool Start(const std::string& scene, benchmark::State& state) {
        return Run("store set int CurrentStep 20", state) &&
               Run("store set int IsTutorialCompleted 1", state) && Run("scene " + scene, state) &&
               Run("frames " + std::to_string(kWarmFrames), state);
    }
    void Frame() { session_->Frame(kFrame); }
    bt::World& world() { return session_->world(); }

  private:
    bt::test::TempDir save_;
    std::unique_ptr<bt::GameSession> session_;
    std::unique_ptr<bt::Console> console_;
};

// Frames with the allocations of the timed ones reported per frame.
void TimeFrames(benchmark::State& state, Game& game, double targetUs,
                const std::function<void(long long)>& beforeFrame = {}) {
    long long frames = 0;
    thread_allocations::Start();
    for (auto _ : state) {
        if (beforeFrame) beforeFrame(frames);
        game.Frame();
        ++frames;
    }
    long long allocations = thread_allocations::Stop();
    state.counters["target_us"] = targetUs;
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations) / std::max(1LL, frames));
}

void BM_MergeFrameAtRest(benchmark::State& state) {
    Game game;
    if (!game.Start("Merge", state)) return;
    TimeFrames(state, game, 5);
}

// Two level-3 parts; the pointer holds one and sweeps between two cells every frame.
void BM_MergeFrameDuringDrag(benchmark::State& state) {
    Game game;
    for (const char* line : {"store set int isOccupied0,0 1", "store set int type0,0 1",
                             "store set int levelNumber0,0 3", "store set int isOccupied0,2 1",
                             "store set int type0,2 0", "store set int levelNumber0,2 3"}) {
        if (!game.Run(line, state)) return;
    }
    if (!game.Start("Merge", state)) return;
    auto& input = game.world().Service<bt::InputState>();
    if (!game.Run("move-to cell 0 1", state)) return;
    game.Frame();
    bt::Vector2 a = input.PointerPosition();
    if (!game.Run("press-at cell 0 0", state)) return;
    game.Frame();
    bt::Vector2 b = input.PointerPosition();
    for (int i = 0; i < 30; ++i) {
        input.QueuePointerMove(i % 2 ? a : b);
        game.Frame();
    }
    TimeFrames(state, game, 10, [&](long long frame) {
        bt::Vector2 from = frame % 60 < 30 ? a : b;
        bt::Vector2 to = frame % 60 < 30 ? b : a;
        float t = static_cast<float>(frame % 30) / 30.0f;
        input.QueuePointerMove(from + (to - from) * t);
    });
}

// The fight and the race are reached the way the player reaches them: the playthrough script
// runs up to the line that starts them, then frames are timed.
const std::filesystem::path kPlaythrough =
    std::filesystem::path(bt::test::E2eDir()) / "playthrough.console";

bool PlayUntil(Game& game, const std::string& marker, benchmark::State& state) {
    std::ifstream in(kPlaythrough);
    if (!in) {
        state.SkipWithError("no tests/e2e/playthrough.console");
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (!game.Run(line, state)) return false;
        if (line.rfind(marker, 0) == 0) return true;
    }
    state.SkipWithError(("the playthrough has no line '" + marker + "'").c_str());
    return false;
}

void BM_FightFrame(benchmark::State& state) {
    Game game;
    if (!PlayUntil(game, "click @Canvas/FightPanel/AcceptButton", state)) return;
    for (int i = 0; i < 30; ++i) game.Frame();
    TimeFrames(state, game, 30);
}

// The autopilot drives; 900 frames stay well inside the race.
void BM_RaceFrame(benchmark::State& state) {
    Game game;
    if (!PlayUntil(game, "race autopilot on", state)) return;
    for (int i = 0; i < 60; ++i) game.Frame();
    TimeFrames(state, game, 15);
}

// Seconds from fork to the child's first line on stdout holding `answer`, or a negative number
// when the run failed. A windowed child draws into an offscreen window.
double TimeToAnswer(const std::vector<std::string>& argv, const std::string& answer,
                    bool windowed) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    auto began = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        std::freopen("/dev/null", "w", stderr);
        if (windowed) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    char text[64] = {};
    ssize_t got = read(pipeFds[0], text, sizeof text - 1);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    bool ok = got > 0 && std::string(text).find(answer) != std::string::npos && WIFEXITED(status) &&
              WEXITSTATUS(status) == 0;
    return ok ? seconds : -1;
}

// The game binary from fork to the merge scene's first frame: `--scene Merge` loads it
// directly (so the boot's waits are not in it) and the script's `scenes` answers right after
// that frame; the time is taken when its answer arrives. Quitting is not timed. Windowed, the
// window is offscreen and the first frame is drawn (models, shaders and fonts loaded) before
// the answer, and each start is paired with one of the floor program (SDL2, a GL context, one
// clear and swap): "x_floor" is the game's start over the floor's in the same run.
void TimeStartToMergeFrame(benchmark::State& state, bool windowed) {
    bt::test::TempDir save;
    auto script = save.Path() / "start.console";
    {
        std::ofstream out(script);
        out << "scenes\n";
    }
    std::vector<std::string> game = {bt::test::GameBinary(),
                                     "--save-dir",
                                     save.Path().string(),
                                     "--seed",
                                     "1",
                                     "--scene",
                                     "Merge",
                                     "--script",
                                     script.string()};
    if (!windowed) game.insert(game.begin() + 1, "--headless");
    const std::vector<std::string> floor = {
        (std::filesystem::path(bt::test::GameBinary()).parent_path() / "brisktide_floor").string()};
    // The first run makes the save; the timed ones start on it as a returning player's would.
    if (TimeToAnswer(game, "Merge", windowed) < 0) {
        state.SkipWithError("the game binary failed");
        return;
    }
    double gameTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        if (windowed) {
            double seconds = TimeToAnswer(floor, "ready", true);
            if (seconds < 0) {
                state.SkipWithError("the floor program failed");
                return;
            }
            floorTotal += seconds;
        }
        double seconds = TimeToAnswer(game, "Merge", windowed);
        if (seconds < 0) {
            state.SkipWithError("the game binary failed");
            return;
        }
        gameTotal += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["target_ms"] = 150;
    if (windowed && floorTotal > 0) {
        state.counters["floor_ms"] = floorTotal * 1000 / static_cast<double>(state.iterations());
        state.counters["x_floor"] = gameTotal / floorTotal;
        state.counters["target_x_floor"] = 2.5;
    }
}

void BM_ProcessStartToMergeFrame(benchmark::State& state) {
    TimeStartToMergeFrame(state, false);
}

void BM_WindowedStartToFirstDrawnFrame(benchmark::State& state) {
    TimeStartToMergeFrame(state, true);
}

BENCHMARK(BM_MergeFrameAtRest)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MergeFrameDuringDrag)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RaceFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(900)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ProcessStartToMergeFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime();

// Twenty windowed starts, one each: the median and the worst.
BENCHMARK(BM_WindowedStartToFirstDrawnFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(20)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                            return *std::max_element(v.begin(), v.end());
                        })
    ->ReportAggregatesOnly(true)
    ->UseManualTime();

}  // namespace
