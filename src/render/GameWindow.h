#pragma once
// The SDL window with its OpenGL 3.3 core context (through libepoxy, so GLX, EGL and SDL's
// offscreen driver all work). Portrait, resizable; the logical 1080 x 1920 screen is
// letterboxed inside the drawable area, never stretched.

#ifdef __EMSCRIPTEN__
// A page has no SDL window: only the letterbox arithmetic is built there.
struct SDL_Window;
using SDL_GLContext = void*;
#else
#include <SDL2/SDL.h>
#endif

#include <optional>
#include <string>

#include "platform/runtime/Math.h"
#include "render/WindowSettings.h"

namespace bt {

class GameWindow {
  public:
    GameWindow() = default;
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Opens the window; false with the reason in error (no display, no GL 3.3).
    bool Open(const WindowSettings& settings, bool hidden, std::string& error);
    [[nodiscard]] SDL_Window* handle() const noexcept { return window_; }
    // SDL's video driver in use ("x11", "wayland", "offscreen", ...), and whether it was
    // chosen only because nothing else worked (no display, no SDL_VIDEODRIVER asked for).
    [[nodiscard]] static std::string DriverName();
    [[nodiscard]] static bool FellBackToOffscreen();

    // --- geometry
    [[nodiscard]] Vector2 DrawableSize() const;
    // The letterboxed logical screen inside the drawable area, in drawable pixels from the
    // lower left (a GL viewport).
    [[nodiscard]] Rect Viewport() const;
    [[nodiscard]] static Rect Letterbox(float width, float height);
    // A window point (pixels from the top left, as SDL reports it) on the logical screen, or
    // nullopt in the black bars.
    [[nodiscard]] std::optional<Vector2> ToLogical(float windowX, float windowY, bool clamp) const;
    // Size, position and full-screen state to remember.
    void StoreGeometry(WindowSettings& settings) const;

    // --- display
    void ToggleFullscreen();
    [[nodiscard]] bool fullscreen() const noexcept { return fullscreen_; }
    [[nodiscard]] int RefreshRate() const;  // of the window's display; 60 when unknown
    [[nodiscard]] bool vsync() const noexcept { return vsync_; }
    // Shows the frame, and waits until the one before it is drawn: at most one frame is
    // queued in the driver, so its memory stays flat however fast frames come (an offscreen
    // window's swap waits for nothing).
    void Swap();

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    void* lastFrame_ = nullptr;  // the fence after the last frame shown (a GLsync)
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace bt
