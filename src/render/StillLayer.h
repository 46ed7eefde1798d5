#pragma once
// The part of a camera's view that stayed the same, kept as a picture with its depth: while it
// stays the same, a frame shows the picture (one full-screen draw that also writes the depth)
// and draws only what moves over it, so the board at rest does not shade and bin every shape of
// the gym again.

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/runtime/Math.h"
#include "render/GlProgram.h"

namespace bt {

class StillLayer {
  public:
    StillLayer();
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    // Starts drawing into the layer at the bound framebuffer's viewport size, cleared to the
    // background; false when the layer cannot be made on this driver (then nothing changed).
    bool BeginKeeping(const Color& background, std::uint64_t signature);
    void EndKeeping();  // back to the framebuffer, viewport and scissor of before
    // Whether the layer holds the picture of this signature, at the viewport's size.
    [[nodiscard]] bool Holds(std::uint64_t signature) const;
    // Draws the kept picture and its depth into the bound framebuffer's viewport.
    void Show();
    void Forget() noexcept { kept_ = false; }

  private:
    bool Build();
    bool Resize(int width, int height);

    GlProgram program_;
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
    bool built_ = false;
    bool ok_ = false;
    bool kept_ = false;
    std::uint64_t signature_ = 0;
    // Restored after keeping.
    GLint drawnInto_ = 0;
    GLint viewport_[4] = {};
    bool scissor_ = false;
};

}  // namespace bt
