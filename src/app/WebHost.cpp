#include "app/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Console.h"
#include "app/GameSession.h"
#include "platform/runtime/Assets.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace bt {

namespace {

constexpr float kLongestFrame = 0.1f;  // a tab left in the background is not game time

struct WebRun {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<Console> console;
    double lastMs = 0;
    std::uint64_t savedBatches = 0;  // batches in the file when the page last copied it out
    int consoleLines = 0;
    bool hidden = false;
    bool shownFirstFrame = false;
    double busyMs = 0;  // time spent in frames since the page last asked
    int busyFrames = 0;
};
WebRun* gRun = nullptr;

// The page copies the save folder to IndexedDB whenever the file has taken a new commit.
void PersistIfWritten() {
    auto figures = gRun->session->store().GetFigures();
    if (figures.batchesWritten == gRun->savedBatches) return;
    gRun->savedBatches = figures.batchesWritten;
    EM_ASM(if (Module.persistSave) Module.persistSave(););
}

// Pause and quit in a browser: the page may be frozen or gone right after, so the commit
// lands now rather than at the next frame's end.
void CommitNow() {
    gRun->session->store().CommitNow();
    gRun->session->store().Flush();
    PersistIfWritten();
}

void StopRun() {
    emscripten_cancel_main_loop();
    gRun->session->Quit();
    PersistIfWritten();
    EM_ASM(if (Module.onGameQuit) Module.onGameQuit(););
}

void Frame() {
    if (gRun->session->HasQuit()) return;
    double now = emscripten_get_now();
    float dt = static_cast<float>((now - gRun->lastMs) / 1000.0);
    gRun->lastMs = now;
    gRun->session->Frame(std::clamp(dt, 0.0f, kLongestFrame));
    gRun->busyMs += emscripten_get_now() - now;
    ++gRun->busyFrames;
    if (!gRun->shownFirstFrame) {
        gRun->shownFirstFrame = true;
        EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    }
    PersistIfWritten();
    if (Application::QuitRequested()) StopRun();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!gRun || gRun->session->HasQuit()) return EM_FALSE;
    bool hidden = event->hidden != 0;
    if (hidden == gRun->hidden) return EM_FALSE;
    gRun->hidden = hidden;
    gRun->session->world().ApplicationPause(hidden);
    if (hidden) CommitNow();
    gRun->lastMs = emscripten_get_now();  // the hidden time is not one long frame
    return EM_FALSE;
}

std::string StartScene(const HostOptions& options) {
    if (options.scene) return *options.scene;
    auto boot = Assets::PathOf("scenes", "Boot", ".json");
    return boot && std::filesystem::exists(*boot) ? "Boot" : "Merge";
}

}  // namespace

int RunWeb(const HostOptions& options) {
    auto run = std::make_unique<WebRun>();
    run->session = std::make_unique<GameSession>(options);
    if (!run->session->ok()) return 2;
    run->console = std::make_unique<Console>(*run->session);
    gRun = run.release();  // lives as long as the page
    // An address opens in a new tab, cut off from this page (which then learns nothing back).
    Application::SetOpener([](const std::string& url) {
        EM_ASM(window.open(UTF8ToString($0), '_blank', 'noopener'), url.c_str());
        return true;
    });

    std::string error;
    if (!gRun->console->RunLine("scene " + StartScene(options), error)) {
        Log::Error(error);
        if (gRun->session->world().scenes().empty()) return 1;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    gRun->lastMs = emscripten_get_now();
    // The loop outlives main: the page keeps running it on its animation frames.
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}

}  // namespace bt

// --- called by the page's script

extern "C" {

// One console line on the live game; its answers go to the page's standard output.
// Returns 1 when the line succeeded.
EMSCRIPTEN_KEEPALIVE int brisktide_console_line(const char* line) {
    if (!bt::gRun || bt::gRun->session->HasQuit()) return 0;
    bool ok = bt::gRun->console->Execute(line, ++bt::gRun->consoleLines);
    bt::PersistIfWritten();
    return ok ? 1 : 0;
}

// The mean time of the page's frames since the last call, in milliseconds (0: none ran).
EMSCRIPTEN_KEEPALIVE double brisktide_frame_ms() {
    if (!bt::gRun || bt::gRun->busyFrames == 0) return 0;
    double mean = bt::gRun->busyMs / bt::gRun->busyFrames;
    bt::gRun->busyMs = 0;
    bt::gRun->busyFrames = 0;
    return mean;
}

// The page is being left (pagehide): the last commit, now.
EMSCRIPTEN_KEEPALIVE void brisktide_page_leaving() {
    if (!bt::gRun || bt::gRun->session->HasQuit()) return;
    bt::CommitNow();
}

}  // extern "C"
