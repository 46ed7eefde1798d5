/*
 * Opens the SDL window with its OpenGL context, maps between window, pixel and logical
 * coordinates, and paces the frames. Letterbox is the common base of the mapping: drawing and
 * pointer input both use its rectangle, so they agree on where the logical screen lies. Open comes
 * before the other window calls, which use the handle it creates. Emscripten builds keep only
 * Letterbox and its helpers from here.
 */
#include "render/GameWindow.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/input/Screen.h"

namespace bt {

namespace {

constexpr float kLogicalWidth = 1080;
// The logical screen's height now: 1920, more on a tall screen (Screen).
float LogicalHeight() {
    return static_cast<float>(Screen::height());
}
// A frame that takes longer than this to draw is not waited for (a hung driver).
[[maybe_unused]] constexpr GLuint64 kFrameWaitNs = 1'000'000'000;

#ifndef __EMSCRIPTEN__

// A remembered position is used only while its title bar is still on a connected display.
bool OnSomeDisplay(int x, int y) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        // The right and bottom edges are exclusive, so a point on the border of two adjoining
        // displays belongs to one of them.
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && x >= bounds.x && y >= bounds.y &&
            x < bounds.x + bounds.w && y < bounds.y + bounds.h) {
            return true;
        }
    }
    return false;
}

#endif  // __EMSCRIPTEN__

}  // namespace

#ifndef __EMSCRIPTEN__

GameWindow::~GameWindow() {
    // The fence belongs to the context, so it is deleted first, then the context, then the window.
    // Each handle is tested because Open may have stopped halfway.
    if (lastFrame_) glDeleteSync(static_cast<GLsync>(lastFrame_));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::Open(const WindowSettings& settings, bool hidden, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video device: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // The point tested is the middle of the top edge, 16 units down: a window 540 wide at x = -100
    // is tested at x = 170. If that is on no display, the window is centred.
    if (settings.x && settings.y &&
        OnSomeDisplay(*settings.x + settings.width / 2, *settings.y + 16)) {
        x = *settings.x;
        y = *settings.y;
    }
    window_ = SDL_CreateWindow("Brisktide", x, y, settings.width, settings.height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Checks the version the driver really gave; epoxy reports 3.3 as 33.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; the driver gives " + std::to_string(epoxy_gl_version());
        return false;
    }
    // Adaptive vsync first, then plain; without either the host paces the frames itself.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (settings.fullscreen && !hidden) ToggleFullscreen();
    return true;
}

std::string GameWindow::DriverName() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

bool GameWindow::FellBackToOffscreen() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // True only when the offscreen driver is in use without having been asked for through the
    // environment.
    return DriverName() == "offscreen" && !(asked && std::string_view(asked) == "offscreen");
}

Vector2 GameWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

#endif  // __EMSCRIPTEN__

Rect GameWindow::Letterbox(float width, float height) {
    // The smaller ratio fits both ways. A 1920 x 1080 area with a logical height of 1920 gives
    // min(1.78, 0.5625), so the view is 608 x 1080 at x = 656, y = 0.
    float scale = std::min(width / kLogicalWidth, height / LogicalHeight());
    // Rounded to whole pixels and kept at 1 or more, so ToLogical never divides by zero.
    float w = std::max(1.0f, std::floor(kLogicalWidth * scale + 0.5f));
    float h = std::max(1.0f, std::floor(LogicalHeight() * scale + 0.5f));
    return {std::floor((width - w) / 2), std::floor((height - h) / 2), w, h};
}

#ifndef __EMSCRIPTEN__
Rect GameWindow::Viewport() const {
    Vector2 size = DrawableSize();
    return Letterbox(size.x, size.y);
}

std::optional<Vector2> GameWindow::ToLogical(float windowX, float windowY, bool clamp) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    Vector2 drawable = DrawableSize();
    if (ww <= 0 || wh <= 0) return std::nullopt;
    // Window units and drawable pixels differ on high-density displays: in a window 400 wide with
    // 800 pixels, x = 100 becomes 200.
    float px = windowX * drawable.x / static_cast<float>(ww);
    // SDL counts y from the top, the logical screen from the bottom, so y is flipped here.
    float py = (static_cast<float>(wh) - windowY) * drawable.y / static_cast<float>(wh);
    Rect view = Viewport();
    Vector2 logical{(px - view.x) / view.width * kLogicalWidth,
                    (py - view.y) / view.height * LogicalHeight()};
    bool inside = logical.x >= 0 && logical.y >= 0 && logical.x <= kLogicalWidth &&
                  logical.y <= LogicalHeight();
    // A point in the black bars gives no result unless the caller asks for clamping, which moves
    // it to the nearest edge.
    if (!inside && !clamp) return std::nullopt;
    logical.x = std::clamp(logical.x, 0.0f, kLogicalWidth);
    logical.y = std::clamp(logical.y, 0.0f, LogicalHeight());
    return logical;
}

void GameWindow::StoreGeometry(WindowSettings& settings) const {
    settings.fullscreen = fullscreen_;
    if (fullscreen_) return;  // keep the windowed size for the next start
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowPosition(window_, &x, &y);
    settings.width = w;
    settings.height = h;
    if (DriverName() != "offscreen") {  // an offscreen window has no place on a desktop
        settings.x = x;
        settings.y = y;
    }
}

void GameWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

int GameWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a refresh rate of 0 when it is unknown; that and any failed query fall back to 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

void GameWindow::Swap() {
    SDL_GL_SwapWindow(window_);
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // this frame's work starts while the next one is built
    // Waits for the frame before this one, not the one just swapped: the processor may run one
    // frame ahead of the graphics card, but no queue of frames builds up and adds input delay. The
    // first swap has nothing to wait for.
    if (lastFrame_) {
        auto before = static_cast<GLsync>(lastFrame_);
        glClientWaitSync(before, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
        glDeleteSync(before);
    }
    lastFrame_ = drawn;
}

#endif  // __EMSCRIPTEN__

}  // namespace bt
