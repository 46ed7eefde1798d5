#pragma once
// One frame of the game on screen: the letterboxed logical screen, the cameras' 3D view, the
// interface over it, then the host's own overlay (the test advert, the sound settings).
// Needs a current OpenGL 3.3 context for its whole life.

#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Math.h"
#include "render/QuadBatch.h"
#include "render/SceneRenderer.h"
#include "render/TextCache.h"
#include "render/TextureCache.h"
#include "render/UiRenderer.h"

namespace bt {

class World;

class FrameRenderer {
  public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    [[nodiscard]] bool ok() const noexcept { return scene_.ok(); }

    // Draws into the bound framebuffer of the given size; black bars around the logical
    // screen.
    void Render(World& world, int width, int height);
    // Renders the world offscreen at width x height; RGBA rows, top row first.
    [[nodiscard]] std::vector<unsigned char> Capture(World& world, int width, int height);

    // Drawn last, over the game, in logical screen pixels (the host's own overlays).
    using Overlay = std::function<void(UiRenderer& ui, float pixelsPerUnit)>;
    void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

    [[nodiscard]] int lastDrawCalls() const noexcept { return lastDrawCalls_; }
    // The scene's mesh instances the last frame drew (the kept picture's count none).
    [[nodiscard]] int lastShapesDrawn() const noexcept { return lastShapesDrawn_; }
    void ForgetStill() noexcept { scene_.ForgetStill(); }  // the next frame is drawn whole
    [[nodiscard]] UiRenderer& ui() noexcept { return ui_; }

  private:
    TextureCache textures_;
    TextCache text_;
    QuadBatch batch_;
    UiRenderer ui_;
    SceneRenderer scene_;
    Overlay overlay_;
    int lastDrawCalls_ = 0;
    int lastShapesDrawn_ = 0;
};

// Writes RGBA rows (top first) as PNG; false when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const std::vector<unsigned char>& rgba, int width,
              int height);

}  // namespace bt
