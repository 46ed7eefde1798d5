#include "render/FrameStream.h"

#include <algorithm>
#include <cstring>

namespace bt {

namespace {

constexpr size_t kFirstCapacity = size_t{64} * 1024;
constexpr size_t kAlignment = 16;

}  // namespace

FrameStream::~FrameStream() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

size_t FrameStream::Append(const void* data, size_t bytes) {
    if (!buffer_) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    size_t at = (used_ + kAlignment - 1) / kAlignment * kAlignment;
    const auto* from = static_cast<const unsigned char*>(data);
    if (at + bytes > held_.size()) {
        // Grown once to what a frame needs: the new storage starts as a copy of what is held,
        // the bytes already sent this frame with it.
        held_.resize(std::max({at + bytes, held_.size() * 2, kFirstCapacity}));
        std::memcpy(held_.data() + at, from, bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(held_.size()), held_.data(),
                     GL_DYNAMIC_DRAW);
    } else if (bytes > 0 && std::memcmp(held_.data() + at, from, bytes) != 0) {
        std::memcpy(held_.data() + at, from, bytes);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                        from);
    }
    used_ = at + bytes;
    return at;
}

}  // namespace bt
