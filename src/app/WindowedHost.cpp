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
#include "app/StopSignals.h"
#include "platform/audio/AudioSystem.h"
#include "platform/console/ConsoleRegistry.h"
#include "platform/input/InputState.h"
#include "platform/runtime/Assets.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"
#include "render/FrameRenderer.h"
#include "render/GameWindow.h"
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
    HostOverlay* overlay = nullptr;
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

// Opens or closes the window's sound settings (for screenshots and scripted checks).
[[maybe_unused]] const bool kSoundSettingsCommand = ConsoleRegistry::AddCommand(
    "sound-settings", "sound-settings open|close",
    [](ConsoleContext&, const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1 || (args[0] != "open" && args[0] != "close")) {
            error = "sound-settings: expected open or close";
            return false;
        }
        if (!gRun || !gRun->overlay) {
            error = "sound-settings: needs the window";
            return false;
        }
        if (args[0] == "open")
            gRun->overlay->OpenSettings();
        else
            gRun->overlay->CloseSettings();
        return true;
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

}  // namespace

int RunWindowed(const HostOptions& options) {
    const bool shooting = options.screenshot.has_value();
    const auto settingsPath = WindowSettings::DefaultPath();
    // A screenshot is always taken at the default size, whatever the window remembers.
    WindowSettings settings = WindowSettings::Load(settingsPath);
    WindowSettings windowGeometry = shooting ? WindowSettings{} : settings;

    GameWindow window;
    std::string error;
    if (!window.Open(windowGeometry, shooting, error)) {
        NoDisplay(error);
        return 2;
    }
    // SDL falls back to drawing offscreen when there is no display; a screenshot does not mind,
    // but a player would face an invisible game.
    if (!shooting && GameWindow::FellBackToOffscreen()) {
        NoDisplay("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
        return 2;
    }

    // After the window: SDL's own handlers would only queue a quit the script never reads.
    StopSignals::Install();
    GameSession session(options);
    if (!session.ok()) return 2;
    World& world = session.world();

    FrameRenderer renderer;
    if (!renderer.ok()) {
        NoDisplay("the shaders did not build on this OpenGL driver");
        return 2;
    }

    // --- sound: the mixer if a device opens, else the world's silent device stays
    MixerAudioDevice* mixer = nullptr;
    if (!shooting) {
        auto device = std::make_unique<MixerAudioDevice>();
        if (device->Open()) {
            device->SetVolumes(settings.musicVolume, settings.effectsVolume);
            mixer = device.get();
            world.Service<AudioSystem>().SetDevice(std::move(device));
        }
    }

    // --- the host's overlay and the pointer
    HostOverlay overlay;
    WindowedRun run{&session, &renderer, &overlay};
    gRun = &run;
    struct ClearRun {
        ~ClearRun() { gRun = nullptr; }
    } clearRun;
    overlay.musicVolume = settings.musicVolume;
    overlay.effectsVolume = settings.effectsVolume;
    overlay.onVolumesChanged = [&] {
        settings.musicVolume = overlay.musicVolume;
        settings.effectsVolume = overlay.effectsVolume;
        if (mixer) mixer->SetVolumes(settings.musicVolume, settings.effectsVolume);
    };
    overlay.onSettingsClosed = [&] { settings.Save(settingsPath); };
    renderer.SetOverlay([&](UiRenderer& ui, float ppu) { overlay.Draw(world, ui, ppu); });

    SdlInput input;
    input.SetPointerFilter([&](Vector2 at, SdlInput::PointerPhase phase) {
        auto p = phase == SdlInput::PointerPhase::Down   ? HostOverlay::Phase::Down
                 : phase == SdlInput::PointerPhase::Move ? HostOverlay::Phase::Move
                                                         : HostOverlay::Phase::Up;
        return overlay.Pointer(world, at, p);
    });
    input.SetKeyFilter(
        [&](KeyCode key, bool down) { return key == KeyCode::Escape && overlay.BackKey(down); });
    SDL_StartTextInput();

    // --- every frame, however it was asked for, is drawn
    int sceneFrames = 0;
    world.AddSceneLoadedListener([&](const std::string&) { sceneFrames = 0; });
    session.SetAfterFrame([&](float) {
        ++sceneFrames;
        Vector2 size = window.DrawableSize();
        renderer.Render(world, static_cast<int>(size.x), static_cast<int>(size.y));
        window.Swap();
    });

    Console console(session);
    if (!console.RunLine("scene " + StartScene(options), error)) {
        Log::Error(error);
        // A scene that hands over to another at once (a loader) still leaves one to show.
        if (world.scenes().empty()) return 1;
    }

    int exitCode = 0;
    if (options.script) {
        std::ifstream in(*options.script);
        if (!in) {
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
        if (StopSignals::Requested() || (!shooting && GameWindow::DriverName() == "offscreen")) {
            session.Quit();
            return exitCode;
        }
    }

    // --- the loop
    const int shotFrames = options.screenshotFrames;
    const bool showFps = std::getenv("BRISKTIDE_SHOW_FPS") != nullptr;
    int fpsFrames = 0;
    double fpsBusy = 0;
    auto fpsSince = std::chrono::steady_clock::now();
    auto last = std::chrono::steady_clock::now();
    auto nextFrame = last;
    bool focused = true, minimized = false;
    while (!session.HasQuit() && !Application::QuitRequested() && !StopSignals::Requested()) {
        SDL_Event event;
        bool quit = false;
        InputState& state = world.Service<InputState>();
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                quit = true;
            } else if (event.type == SDL_WINDOWEVENT) {
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (focused) {
                            focused = false;
                            input.ReleaseAll(state);
                            world.ApplicationFocus(false);
                        }
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!focused) {
                            focused = true;
                            world.ApplicationFocus(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!minimized) {
                            minimized = true;
                            world.ApplicationPause(true);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (minimized) {
                            minimized = false;
                            world.ApplicationPause(false);
                        }
                        break;
                    default:
                        break;
                }
            } else if (!shooting) {
                input.Handle(event, window, state);
            }
        }
        if (quit) break;

        if (shooting) {
            // Fixed steps, as headless: the picture depends on the frame count, not the machine.
            if (sceneFrames >= shotFrames) {
                if (!Shoot(*options.screenshot, error)) {
                    Log::Error(error);
                    exitCode = 1;
                }
                break;
            }
            session.Frame(options.frameTime);
            continue;
        }

        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        session.Frame(std::min(dt, kLongestFrame));

        // Pacing: the display's refresh caps any higher target, as on a phone; a lower target
        // waits out the rest of its frame. Without working vsync the refresh is paced here too.
        int refresh = window.RefreshRate();
        int target = Application::TargetFrameRate();
        int rate = target > 0 ? std::min(target, refresh) : refresh;
        if (minimized) rate = std::min(rate, 10);  // nothing to show: do not spin
        auto budget = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / std::max(rate, 1)));
        auto spent = std::chrono::steady_clock::now() - now;
        // Deadlines, not sleeps of the remainder: oversleeping one frame shortens the next.
        nextFrame = std::max(nextFrame + budget, std::chrono::steady_clock::now() - budget);
        std::this_thread::sleep_until(nextFrame);

        if (showFps) {
            // BRISKTIDE_SHOW_FPS: frames per second and the time a frame takes before pacing.
            ++fpsFrames;
            fpsBusy += std::chrono::duration<double>(spent).count();
            double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - fpsSince).count();
            if (elapsed >= 2) {
                Log::Info("fps " + std::to_string(std::lround(fpsFrames / elapsed)) + ", frame " +
                          std::to_string(fpsBusy / fpsFrames * 1000).substr(0, 5) +
                          " ms, draw calls " + std::to_string(renderer.lastDrawCalls()));
                fpsFrames = 0;
                fpsBusy = 0;
                fpsSince = std::chrono::steady_clock::now();
            }
        }
    }

    SDL_StopTextInput();
    session.Quit();
    if (!shooting) {
        window.StoreGeometry(settings);
        settings.Save(settingsPath);
    }
    return exitCode;
}

}  // namespace bt
