#pragma once
// GL array buffers for what is sent every frame (instance data, interface quads): one per draw
// within a frame, since rewriting a buffer that queued draws still read makes a software
// rasteriser finish everything queued first. Each keeps its storage from frame to frame, and
// bytes the same as the last frame's at that draw are not sent again.

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace bt {

class StreamBuffers {
  public:
    StreamBuffers() = default;
    ~StreamBuffers();
    StreamBuffers(const StreamBuffers&) = delete;
    StreamBuffers& operator=(const StreamBuffers&) = delete;

    // Binds the frame's next buffer as GL_ARRAY_BUFFER, holding these bytes.
    void BindNext(const void* data, size_t bytes);
    void NewFrame() noexcept { next_ = 0; }

  private:
    struct Slot {
        GLuint buffer = 0;
        size_t capacity = 0;              // bytes of GL storage
        std::vector<unsigned char> sent;  // what the buffer holds
    };
    std::vector<Slot> slots_;
    size_t next_ = 0;
};

}  // namespace bt
