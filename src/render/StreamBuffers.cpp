#include "render/StreamBuffers.h"

#include <algorithm>
#include <cstring>

namespace bt {

StreamBuffers::~StreamBuffers() {
    for (Slot& slot : slots_) glDeleteBuffers(1, &slot.buffer);
}

void StreamBuffers::BindNext(const void* data, size_t bytes) {
    if (next_ == slots_.size()) {
        slots_.emplace_back();
        glGenBuffers(1, &slots_.back().buffer);
    }
    Slot& slot = slots_[next_++];
    glBindBuffer(GL_ARRAY_BUFFER, slot.buffer);
    const auto* from = static_cast<const unsigned char*>(data);
    if (bytes == slot.sent.size() &&
        (bytes == 0 || std::memcmp(from, slot.sent.data(), bytes) == 0))
        return;
    // Fresh storage of the same size (orphaning) rather than a write into what the last frame's
    // draw may still be reading.
    if (bytes > slot.capacity) slot.capacity = std::max(bytes, slot.capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(slot.capacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    slot.sent.assign(from, from + bytes);
}

}  // namespace bt
