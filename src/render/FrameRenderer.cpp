/*
 * Draws a whole frame in a fixed order: black over the full framebuffer, then the scene, the
 * screen canvases and the optional overlay inside the letterbox. The batch and the texture and
 * text caches are shared between the scene and interface renderers. Capture sends the same Render
 * into a temporary framebuffer and returns the pixels, which WritePng can store.
 */
#include "render/FrameRenderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/input/Screen.h"
#include "platform/runtime/World.h"
#include "render/GameWindow.h"

namespace bt {

// Members are built in the order they are declared, so the caches and the batch must stay declared
// before ui_, and ui_ before scene_.
FrameRenderer::FrameRenderer() : ui_(batch_, textures_, text_), scene_(batch_, textures_, ui_) {
    // The scene renderer is built from the interface renderer, so the way back, a figure drawn
    // inside the interface, goes through this callback.
    ui_.SetFigureDrawer([this](const FigurePortrait& portrait, const Rect& area) {
        scene_.DrawFigure(portrait, area);
    });
}

FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::Render(World& world, int width, int height) {
    batch_.ResetCounters();
    batch_.NewFrame();
    scene_.ResetCounters();
    // A scissor left on would limit the clear too, and the bars around the view would keep old
    // pixels.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A portrait from 9:16 to 9:21 is filled: the logical screen grows to its shape.
    Screen::SetShape(static_cast<float>(width) / static_cast<float>(std::max(1, height)));
    // Must follow SetShape, because Letterbox reads the logical height that it sets.
    Rect view = GameWindow::Letterbox(static_cast<float>(width), static_cast<float>(height));
    auto vx = static_cast<GLint>(view.x), vy = static_cast<GLint>(view.y);
    auto vw = static_cast<GLsizei>(view.width), vh = static_cast<GLsizei>(view.height);
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);  // the clears of the cameras stay inside the letterbox

    float pixelsPerUnit = view.width / static_cast<float>(Screen::kWidth);
    ui_.BeginFrame(world);
    scene_.Draw(world, view.height);
    ui_.DrawScreenCanvases(world, pixelsPerUnit);
    if (overlay_) {
        batch_.Begin(UiRenderer::ScreenProjection(), textures_.white());
        overlay_(ui_, pixelsPerUnit);
        batch_.End();
    }
    glDisable(GL_SCISSOR_TEST);
    text_.EndFrame();
    lastDrawCalls_ = batch_.drawCalls() + scene_.drawCalls();
    lastShapesDrawn_ = scene_.shapesDrawn();
}

std::vector<unsigned char> FrameRenderer::Capture(World& world, int width, int height) {
    GLuint fbo = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    // An incomplete framebuffer yields an empty result, which WritePng rejects for any picture
    // with a nonzero size.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // Being a full Render, this also replaces the last-frame counters and sets the screen
        // shape to the capture's size until the next Render.
        Render(world, width, height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's rows start at the bottom; PNG's at the top.
        size_t row = static_cast<size_t>(width) * 4;
        std::vector<unsigned char> swap(row);
        // Rows are swapped in pairs from the outside in; with 5 rows, 0 and 4 then 1 and 3 change
        // places and row 2 stays.
        for (int y = 0; y < height / 2; ++y) {
            unsigned char* a = &pixels[y * row];
            unsigned char* b = &pixels[(height - 1 - y) * row];
            std::copy(a, a + row, swap.begin());
            std::copy(b, b + row, a);
            std::copy(swap.begin(), swap.end(), b);
        }
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // an opaque picture
    } else {
        pixels.clear();
    }
    // Framebuffer 0 is bound afterwards, not the one bound before the call, so a caller drawing
    // elsewhere must bind its own again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    return pixels;
}

bool WritePng(const std::filesystem::path& path, const std::vector<unsigned char>& rgba, int width,
              int height) {
    if (rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    // A failure to create the folder is not reported here; the write then fails and returns false.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace bt
