#pragma once
// One GL array buffer for what is sent every frame (instance data, interface quads), written
// from its start each frame: every draw of the frame takes the next stretch of it, so nothing
// is orphaned and the driver allocates nothing once the buffer has grown to a frame's size.
// Bytes the same as the last frame's at that place are not sent again (the board at rest).

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace bt {

class FrameStream {
  public:
    FrameStream() = default;
    ~FrameStream();
    FrameStream(const FrameStream&) = delete;
    FrameStream& operator=(const FrameStream&) = delete;

    // Puts the bytes after the ones already sent this frame and binds the buffer as
    // GL_ARRAY_BUFFER; returns where they start in it, in bytes.
    size_t Append(const void* data, size_t bytes);
    void NewFrame() noexcept { used_ = 0; }

  private:
    GLuint buffer_ = 0;
    std::vector<unsigned char> held_;  // what the GL storage holds, byte for byte
    size_t used_ = 0;                  // bytes taken this frame
};

}  // namespace bt
