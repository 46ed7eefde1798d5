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
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSettings.h"
#include "platform/input/InputState.h"
#include "platform/runtime/Assets.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "platform/store/PrefsStore.h"
#include "render/FrameRenderer.h"
#include "render/WebAudioDevice.h"
#include "render/WebInput.h"
#include "render/WindowSettings.h"

namespace bt {

namespace {

constexpr float kLongestFrame = 0.1f;  // a tab left in the background is not game time
constexpr const char* kCanvas = "#game";

struct WebRun {
    std::unique_ptr<GameSession> session;
    std::unique_ptr<Console> console;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    std::unique_ptr<FrameRenderer> renderer;  // null without WebGL 2: the game runs undrawn
    std::unique_ptr<WebInput> input;
    double lastMs = 0;
    std::uint64_t savedBatches = 0;  // batches in the file when the page last copied it out
    int consoleLines = 0;
    bool hidden = false;
    bool shownFirstFrame = false;
    bool pictureAsked = false;  // the page reads the next drawn frame (brisktide_ask_picture)
    double busyMs = 0;          // time spent in frames since the page last asked
    int busyFrames = 0;
    WindowSettings settings;  // the sound settings, kept beside the save
    std::filesystem::path settingsPath;
};
WebRun* gRun = nullptr;

// The page copies the save folder to IndexedDB whenever the file has taken a new commit.
void PersistIfWritten() {
    auto figures = gRun->session->store().GetFigures();
    if (figures.batchesWritten == gRun->savedBatches) return;
    gRun->savedBatches = figures.batchesWritten;
    EM_ASM(if (Module.persistSave) Module.persistSave(););
}

// Every commit's rows go to the page's row store in IndexedDB as they are made (web/saveRows.js):
// one small write a commit keeps up with the game, where a copy of the whole file does not
// finish as the page unloads.
void StoreRows(const std::vector<PrefsRow>& rows) {
    for (const PrefsRow& row : rows) {
        const double number = row.type == PrefsType::Int     ? row.intValue
                              : row.type == PrefsType::Float ? static_cast<double>(row.floatValue)
                                                             : 0.0;
        EM_ASM({ Module.saveRows.put(UTF8ToString($0), $1, $2, UTF8ToString($3)); },
               row.key.c_str(), static_cast<int>(row.type), number, row.text.c_str());
    }
    EM_ASM(Module.saveRows.flush(););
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

// The canvas's backing store follows its shown size times the screen's pixel ratio, within a
// pixel budget: a phone's ratio of 3 would draw 5.7 times the pixels of 540 x 960 for an
// interface that reads as sharp at 2. Past the budget the ratio steps down, never below the
// page's own pixels.
void FitCanvas(int& width, int& height) {
    constexpr double kMostRatio = 2, kPixelBudget = 1.5e6, kRatioStep = 0.25;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    double ratio = std::min(emscripten_get_device_pixel_ratio(), kMostRatio);
    while (ratio - kRatioStep >= 1 && cssWidth * cssHeight * ratio * ratio > kPixelBudget)
        ratio -= kRatioStep;
    int wantWidth = std::max(1, static_cast<int>(cssWidth * ratio + 0.5));
    int wantHeight = std::max(1, static_cast<int>(cssHeight * ratio + 0.5));
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    if (width != wantWidth || height != wantHeight) {
        emscripten_set_canvas_element_size(kCanvas, wantWidth, wantHeight);
        width = wantWidth;
        height = wantHeight;
    }
}

void Draw(float) {
    if (!gRun->renderer) return;
    int width = 0, height = 0;
    FitCanvas(width, height);
    gRun->renderer->Render(gRun->session->world(), width, height);
    // The drawing buffer is not kept once the browser shows it (keeping it costs a copy of
    // the canvas every frame), so a picture the page asked for is read now.
    if (gRun->pictureAsked) {
        gRun->pictureAsked = false;
        EM_ASM(if (Module.onPictureDrawn) Module.onPictureDrawn(););
    }
}

// WebGL 2 on the page's canvas; false (logged) when the browser has none.
bool OpenRenderer() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;  // pictures are read as a frame is drawn
    gRun->gl = emscripten_webgl_create_context(kCanvas, &attributes);
    if (gRun->gl <= 0) {
        Log::Error("web: this browser gives no WebGL 2 context; the game runs without drawing");
        return false;
    }
    emscripten_webgl_make_context_current(gRun->gl);
    auto renderer = std::make_unique<FrameRenderer>();
    if (!renderer->ok()) {
        Log::Error("web: the shaders did not build on this browser's WebGL 2");
        return false;
    }
    gRun->renderer = std::move(renderer);
    return true;
}

// The game's sound settings in a file beside the save (so IndexedDB keeps them with it): the
// page's sound follows every change, and the file is written and copied out on Done.
void ConnectSoundSettings(const HostOptions& options, AudioDevice& device) {
    gRun->settingsPath = options.saveDir / "window.json";
    gRun->settings = WindowSettings::Load(gRun->settingsPath);
    auto& sound = gRun->session->world().Service<SoundSettings>();
    sound.Set(gRun->settings.musicVolume, gRun->settings.effectsVolume, gRun->settings.haptics);
    device.SetVolumes(sound.musicVolume(), sound.effectsVolume());
    sound.onChanged = [&sound, &device] {
        gRun->settings.musicVolume = sound.musicVolume();
        gRun->settings.effectsVolume = sound.effectsVolume();
        gRun->settings.haptics = sound.haptics();
        device.SetVolumes(sound.musicVolume(), sound.effectsVolume());
    };
    // Phones' browsers vibrate; a desktop's (no touch seen) is left alone.
    if (EM_ASM_INT(return typeof navigator.vibrate == 'function' ? 1 : 0)) {
        sound.vibrate = [](int ms) {
            if (Application::IsMobilePlatform())
                EM_ASM(
                    try { navigator.vibrate($0); } catch (e){}, ms);
        };
    }
    sound.onDone = [] {
        if (gRun->settings.Save(gRun->settingsPath))
            EM_ASM(if (Module.persistSave) Module.persistSave(););
    };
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

    // A browser with touch points is a phone, whatever it says of itself.
    if (EM_ASM_INT(return navigator.maxTouchPoints > 0 ? 1 : 0))
        Application::SetPlatform(AppPlatform::Phone);

    // The rows the page stored after the file's last copy are newer than the file: they win.
    EM_ASM(if (Module.saveRows) Module.saveRows.restore(););
    if (EM_ASM_INT(return Module.saveRows ? 1 : 0;))
        gRun->session->store().ObserveCommits(StoreRows);

    if (OpenRenderer()) gRun->session->SetAfterFrame(Draw);
    gRun->input = std::make_unique<WebInput>(kCanvas, gRun->session->world().Service<InputState>());
    auto device = std::make_unique<WebAudioDevice>();
    ConnectSoundSettings(options, *device);
    gRun->session->world().Service<AudioSystem>().SetDevice(std::move(device));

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

// The page reads the next drawn frame's picture (Module.onPictureDrawn, called right after it
// is drawn).
EMSCRIPTEN_KEEPALIVE void brisktide_ask_picture() {
    if (bt::gRun) bt::gRun->pictureAsked = true;
}

// One row the page's row store held at the start (TYPE as PrefsType: 0 int, 1 float, 2 text).
EMSCRIPTEN_KEEPALIVE void brisktide_restore_row(const char* key, int type, double number,
                                                const char* text) {
    if (!bt::gRun) return;
    bt::PrefsStore& store = bt::gRun->session->store();
    if (type == static_cast<int>(bt::PrefsType::Int))
        store.SetInt(key, static_cast<int>(number));
    else if (type == static_cast<int>(bt::PrefsType::Float))
        store.SetFloat(key, static_cast<float>(number));
    else if (type == static_cast<int>(bt::PrefsType::Text))
        store.SetString(key, text);
}

// The page's row store fails (FAILING 1, with WHY) or works again (0): the player is told.
EMSCRIPTEN_KEEPALIVE void brisktide_browser_storage(int failing, const char* why) {
    if (!bt::gRun) return;
    bt::gRun->session->store().SetHostCopyProblem(
        failing ? std::string("the browser does not keep the save: ") + why : std::string());
}

// The row store was lost (the site's data cleared): every value again, from memory.
EMSCRIPTEN_KEEPALIVE void brisktide_store_every_row() {
    if (!bt::gRun) return;
    std::vector<bt::PrefsRow> rows;
    bt::gRun->session->store().ForEach(
        [&](std::string_view key, bt::PrefsType type, int i, float f, std::string_view t) {
            rows.push_back({std::string(key), type, i, f, std::string(t)});
        });
    bt::StoreRows(rows);
}

// The page is being left (pagehide): the last commit, now.
EMSCRIPTEN_KEEPALIVE void brisktide_page_leaving() {
    if (!bt::gRun || bt::gRun->session->HasQuit()) return;
    bt::CommitNow();
}

}  // extern "C"
