#include "app/WindowedHost.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/Console.h"
#include "app/GameSession.h"
#include "app/SaveOutcome.h"
#include "app/StopSignals.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSettings.h"
#include "platform/console/ConsoleRegistry.h"
#include "platform/input/InputState.h"
#include "platform/runtime/Assets.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "render/FrameRenderer.h"
#include "render/GameWindow.h"
#include "render/GlProgram.h"
#include "render/HostOverlay.h"
#include "render/MixerAudioDevice.h"
#include "render/SdlInput.h"
#include "render/WindowSettings.h"

namespace bt {

namespace {

constexpr int kShotWidth = 540, kShotHeight = 960;
constexpr float kLongestFrame = 0.1f;  // a stall (dragging the window) is not game time

// The window of the running game, for the console's `screenshot` command.
struct WindowedRun {
    GameSession* session = nullptr;
    FrameRenderer* renderer = nullptr;
};
WindowedRun* gRun = nullptr;

bool Shoot(const std::string& file, std::string& error) {
    if (!gRun || !gRun->renderer) {
        error =
            "screenshot: needs the window (run without --headless; SDL_VIDEODRIVER=offscreen "
            "works without a display)";
        return false;
    }
    auto pixels = gRun->renderer->Capture(gRun->session->world(), kShotWidth, kShotHeight);
    if (pixels.empty() || !WritePng(file, pixels, kShotWidth, kShotHeight)) {
        error = "screenshot: cannot write " + file;
        return false;
    }
    return true;
}

[[maybe_unused]] const bool kScreenshotCommand = ConsoleRegistry::AddCommand(
    "screenshot", "screenshot FILE",
    [](ConsoleContext&, const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1) {
            error = "screenshot: expected one FILE";
            return false;
        }
        return Shoot(args[0], error);
    });

std::string StartScene(const HostOptions& options) {
    if (options.scene) return *options.scene;
    auto boot = Assets::PathOf("scenes", "Boot", ".json");
    return boot && std::filesystem::exists(*boot) ? "Boot" : "Merge";
}

void NoDisplay(const std::string& reason) {
    std::cerr
        << "brisktide: cannot open the game window: " << reason << "\n"
        << "  Without a display, play through the headless console: brisktide --headless "
           "[--script FILE]\n"
        << "  or render without any X server: SDL_VIDEODRIVER=offscreen brisktide --screenshot "
           "out.png\n";
}

// --- the steps of a windowed run

// Opens the window; false (after telling the player why) when there is nothing to show on.
bool OpenWindow(GameWindow& window, const WindowSettings& settings, bool shooting) {
    // A screenshot is always taken at the default size, whatever the window remembers.
    WindowSettings geometry = shooting ? WindowSettings{} : settings;
    std::string error;
    if (!window.Open(geometry, shooting, error)) {
        NoDisplay(error);
        return false;
    }
    // SDL falls back to drawing offscreen when there is no display; a screenshot does not mind,
    // but a player would face an invisible game.
    if (!shooting && GameWindow::FellBackToOffscreen()) {
        NoDisplay("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
        return false;
    }
    return true;
}

// The mixer if a device opens (never for a screenshot), else the world's silent device stays.
MixerAudioDevice* StartSound(World& world, const WindowSettings& settings, bool shooting) {
    if (shooting) return nullptr;
    auto device = std::make_unique<MixerAudioDevice>();
    if (!device->Open()) return nullptr;
    device->SetVolumes(settings.musicVolume, settings.effectsVolume);
    MixerAudioDevice* mixer = device.get();
    world.Service<AudioSystem>().SetDevice(std::move(device));
    return mixer;
}

// The game's sound settings kept in the window's settings file: the mixer follows every change,
// and the file is written when the player closes them.
void ConnectSoundSettings(World& world, WindowSettings& settings,
                          const std::filesystem::path& settingsPath, MixerAudioDevice* mixer) {
    auto& sound = world.Service<SoundSettings>();
    sound.Set(settings.musicVolume, settings.effectsVolume, settings.haptics);
    sound.onChanged = [&sound, &settings, mixer] {
        settings.musicVolume = sound.musicVolume();
        settings.effectsVolume = sound.effectsVolume();
        settings.haptics = sound.haptics();
        if (mixer) mixer->SetVolumes(settings.musicVolume, settings.effectsVolume);
    };
    sound.onDone = [&settings, settingsPath] { settings.Save(settingsPath); };
}

// The host's overlay (the test advert) drawn over the game and fed the pointer first.
void ConnectOverlay(HostOverlay& overlay, FrameRenderer& renderer, SdlInput& input, World& world) {
    renderer.SetOverlay(
        [&overlay, &world](UiRenderer& ui, float ppu) { overlay.Draw(world, ui, ppu); });
    input.SetPointerFilter([&overlay, &world](Vector2 at, SdlInput::PointerPhase phase) {
        auto p = phase == SdlInput::PointerPhase::Down   ? HostOverlay::Phase::Down
                 : phase == SdlInput::PointerPhase::Move ? HostOverlay::Phase::Move
                                                         : HostOverlay::Phase::Up;
        return overlay.Pointer(world, at, p);
    });
}

// Loads the first scene; false when there is none to show.
bool LoadStartScene(Console& console, World& world, const HostOptions& options) {
    std::string error;
    if (console.RunLine("scene " + StartScene(options), error)) return true;
    Log::Error(error);
    // A scene that hands over to another at once (a loader) still leaves one to show.
    return !world.scenes().empty();
}

// The script's lines, each frame drawn. Returns the run's exit code when the script's end is
// the run's end (a stop, an offscreen window), else nullopt and the window stays for play.
std::optional<int> RunScript(Console& console, GameSession& session, const HostOptions& options,
                             int& exitCode) {
    std::ifstream in(*options.script);
    if (!in || std::filesystem::is_directory(*options.script)) {
        Log::Error("cannot read script " + *options.script);
        return 2;
    }
    std::string line;
    for (int number = 1; std::getline(in, line) && !session.HasQuit(); ++number) {
        SDL_PumpEvents();
        if (StopSignals::Requested()) break;
        if (!console.Execute(line, number)) exitCode = 1;
        if (Application::QuitRequested() || StopSignals::Requested()) break;
    }
    // Nobody can play on in an offscreen window: the script's end is the run's end.
    bool shooting = options.screenshot.has_value();
    if (StopSignals::Requested() || (!shooting && GameWindow::DriverName() == "offscreen")) {
        session.Quit();
        return exitCode;
    }
    return std::nullopt;
}

// Focus and minimising, told to the world once per change.
struct WindowState {
    bool focused = true;
    bool minimized = false;
};

void OnWindowEvent(const SDL_WindowEvent& event, WindowState& state, World& world,
                   SdlInput& input) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (state.focused) {
                state.focused = false;
                input.ReleaseAll(world.Service<InputState>());
                world.ApplicationFocus(false);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!state.focused) {
                state.focused = true;
                world.ApplicationFocus(true);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!state.minimized) {
                state.minimized = true;
                world.ApplicationPause(true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (state.minimized) {
                state.minimized = false;
                world.ApplicationPause(false);
            }
            break;
        default:
            break;
    }
}

// This frame's events; true when the window was closed. A screenshot takes no player input.
bool PollEvents(WindowState& state, World& world, SdlInput& input, GameWindow& window,
                bool shooting) {
    SDL_Event event;
    bool quit = false;
    InputState& pointer = world.Service<InputState>();
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            quit = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            OnWindowEvent(event.window, state, world, input);
        } else if (!shooting) {
            input.Handle(event, window, pointer);
        }
    }
    return quit;
}

// Pacing: the display's refresh caps any higher target, as on a phone; a lower target waits
// out the rest of its frame. Without working vsync the refresh is paced here too.
class FramePacer {
  public:
    void Wait(const GameWindow& window, bool minimized) {
        int refresh = window.RefreshRate();
        int target = Application::TargetFrameRate();
        int rate = target > 0 ? std::min(target, refresh) : refresh;
        if (minimized) rate = std::min(rate, 10);  // nothing to show: do not spin
        auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / std::max(rate, 1)));
        // Deadlines, not sleeps of the remainder: oversleeping one frame shortens the next.
        next_ = std::max(next_ + budget, std::chrono::steady_clock::now() - budget);
        std::this_thread::sleep_until(next_);
    }

  private:
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// BRISKTIDE_SHOW_FPS: frames per second and the time a frame takes before pacing, every two
// seconds.
class FpsReport {
  public:
    void Count(std::chrono::steady_clock::duration spent, const FrameRenderer& renderer) {
        if (!enabled_) return;
        ++frames_;
        busy_ += std::chrono::duration<double>(spent).count();
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - since_).count();
        if (elapsed < 2) return;
        Log::Info("fps " + std::to_string(std::lround(frames_ / elapsed)) + ", frame " +
                  std::to_string(busy_ / frames_ * 1000).substr(0, 5) + " ms, draw calls " +
                  std::to_string(renderer.lastDrawCalls()));
        frames_ = 0;
        busy_ = 0;
        since_ = std::chrono::steady_clock::now();
    }

  private:
    bool enabled_ = std::getenv("BRISKTIDE_SHOW_FPS") != nullptr;
    int frames_ = 0;
    double busy_ = 0;
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

// Frames until the player or a signal ends the run; a screenshot run takes its picture after
// the asked number of fixed-step frames of the scene. Returns the exit code.
int FrameLoop(GameSession& session, GameWindow& window, SdlInput& input, FrameRenderer& renderer,
              const HostOptions& options, const int& sceneFrames) {
    const bool shooting = options.screenshot.has_value();
    World& world = session.world();
    WindowState state;
    FramePacer pacer;
    FpsReport fps;
    auto last = std::chrono::steady_clock::now();
    while (!session.HasQuit() && !Application::QuitRequested() && !StopSignals::Requested()) {
        if (PollEvents(state, world, input, window, shooting)) break;
        if (shooting) {
            // Fixed steps, as headless: the picture depends on the frame count, not the machine.
            if (sceneFrames >= options.screenshotFrames) {
                std::string error;
                if (Shoot(*options.screenshot, error)) return 0;
                Log::Error(error);
                return 1;
            }
            session.Frame(options.frameTime);
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        session.Frame(std::min(dt, kLongestFrame));
        auto spent = std::chrono::steady_clock::now() - now;
        pacer.Wait(window, state.minimized);
        fps.Count(spent, renderer);
    }
    return 0;
}

}  // namespace

int RunWindowed(const HostOptions& options) {
    const bool shooting = options.screenshot.has_value();
    const auto settingsPath = WindowSettings::DefaultPath();
    WindowSettings settings = WindowSettings::Load(settingsPath);

    GameWindow window;
    if (!OpenWindow(window, settings, shooting)) return 2;
    // After the window: SDL's own handlers would only queue a quit the script never reads.
    StopSignals::Install();
    GameSession session(options);
    if (!session.ok()) return 2;
    World& world = session.world();
    GlProgram::KeepBuiltProgramsIn(WindowSettings::UserFolder("XDG_CACHE_HOME", ".cache") /
                                   "programs");
    FrameRenderer renderer;
    if (!renderer.ok()) {
        NoDisplay("the shaders did not build on this OpenGL driver");
        return 2;
    }
    MixerAudioDevice* mixer = StartSound(world, settings, shooting);

    HostOverlay overlay;
    WindowedRun run{&session, &renderer};
    gRun = &run;
    struct ClearRun {
        ~ClearRun() { gRun = nullptr; }
    } clearRun;
    SdlInput input;
    ConnectOverlay(overlay, renderer, input, world);
    ConnectSoundSettings(world, settings, settingsPath, mixer);
    SDL_StartTextInput();

    // Every frame, however it was asked for (the loop, a script, the console), is drawn. An
    // offscreen window shows nobody its frames, so a script there draws them one pixel large:
    // what the drawing keeps from frame to frame (money counting up) moves on as it would,
    // and only the pictures cost a whole frame's fill.
    const bool seen = !options.script || GameWindow::DriverName() != "offscreen";
    int sceneFrames = 0;
    world.AddSceneLoadedListener([&](const std::string&) { sceneFrames = 0; });
    session.SetAfterFrame([&](float) {
        ++sceneFrames;
        if (!seen) {
            renderer.Render(world, 1, 1);
            return;
        }
        Vector2 size = window.DrawableSize();
        renderer.Render(world, static_cast<int>(size.x), static_cast<int>(size.y));
        window.Swap();
    });

    Console console(session);
    if (!LoadStartScene(console, world, options)) return 1;
    int exitCode = 0;
    if (options.script) {
        if (std::optional<int> ended = RunScript(console, session, options, exitCode))
            return *ended == 2 ? 2 : WithSaveOutcome(session, *ended);
    }
    // Controllers are for play: a script never reads them, and the first frame is drawn.
    if (!shooting) input.StartControllers();
    if (FrameLoop(session, window, input, renderer, options, sceneFrames) != 0) exitCode = 1;

    // --- shutdown: the last commit, and the window's place for the next start
    SDL_StopTextInput();
    exitCode = WithSaveOutcome(session, exitCode);
    if (!shooting) {
        window.StoreGeometry(settings);
        settings.Save(settingsPath);
    }
    return exitCode;
}

}  // namespace bt
