// The merge board at rest drawn in an offscreen window, each figure beside the floor measured
// in the same run: the same window only cleared and swapped. Frames are drawn as the windowed
// host draws them (the swap lets one frame be queued), and the timed run ends when the last one
// is drawn, so a software rasteriser's work is in the figure.
//
// Targets: "x_floor" (the frame's wall time over the floor's) as low as it goes; at most 30
// draw calls at rest ("draw_calls"); "cores_at_60" (the process's CPU time for 60 frames, in
// seconds) at most 1.5; resident memory ("rss_mb") under 250 MB and not growing
// ("rss_growth_mb" over the timed frames); under 1 MiB a frame asked of the heap by the main
// thread, the GL driver's allocations included ("driver_alloc_mib"). Run with LP_NUM_THREADS=1 for
// the single-thread figure (a frame within 30 ms).

#ifdef BRISKTIDE_BENCH_WINDOW

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <fstream>
#include <string>

#include "ProcessAllocations.h"
#include "support/WindowedGame.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmFrames = 240;
constexpr int kFloorFrames = 120;

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The process's resident memory, from /proc/self/status.
double ResidentMb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// Seconds a clear-and-swap frame takes in this window.
double FloorFrameSeconds(bt::GameWindow& window) {
    bt::Vector2 size = window.DrawableSize();
    glFinish();
    double began = WallSeconds();
    for (int i = 0; i < kFloorFrames; ++i) {
        glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.Swap();
        glFinish();
    }
    return (WallSeconds() - began) / kFloorFrames;
}

void BM_WindowedMergeFrameAtRest(benchmark::State& state) {
    bt::test::WindowedGame game;
    if (!game.ok() || !game.StartOnTheBoard(kWarmFrames)) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    bt::GameSession& session = game.session();
    bt::FrameRenderer& renderer = game.renderer();
    bt::GameWindow& window = game.window();
    double floor = FloorFrameSeconds(window);
    double rssBefore = ResidentMb();
    long long frames = 0;
    double wall = WallSeconds(), cpu = CpuSeconds();
    process_allocations::Start();
    for (auto _ : state) {
        session.Frame(kFrame);
        ++frames;
    }
    glFinish();
    auto bytes = static_cast<double>(process_allocations::Stop());
    wall = WallSeconds() - wall;
    cpu = CpuSeconds() - cpu;
    double perFrame = wall / static_cast<double>(std::max(frames, 1LL));
    state.counters["frame_ms"] = perFrame * 1000;
    state.counters["floor_ms"] = floor * 1000;
    state.counters["x_floor"] = perFrame / floor;
    state.counters["cores_at_60"] = cpu / static_cast<double>(std::max(frames, 1LL)) * 60;
    state.counters["draw_calls"] = renderer.lastDrawCalls();
    state.counters["rss_mb"] = ResidentMb();
    state.counters["rss_growth_mb"] = ResidentMb() - rssBefore;
    if (kCountsProcessBytes) {
        state.counters["driver_alloc_mib"] =
            bytes / static_cast<double>(std::max(frames, 1LL)) / (1024.0 * 1024.0);
    }
}

BENCHMARK(BM_WindowedMergeFrameAtRest)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

#endif  // BRISKTIDE_BENCH_WINDOW
