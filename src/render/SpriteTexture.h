#pragma once
// A small drawn sprite (RGBA8, size x size, first row at the bottom) put on the GPU once:
// mipmapped, edge-clamped.

#include <epoxy/gl.h>

#include <vector>

namespace bt {

[[nodiscard]] GLuint UploadSpriteTexture(const std::vector<unsigned char>& pixels, int size);

}  // namespace bt
