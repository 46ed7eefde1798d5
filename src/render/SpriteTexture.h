#pragma once
// A small drawn sprite (RGBA8, size x size, first row at the bottom) put on the GPU once:
// mipmapped, edge-clamped.

#include <epoxy/gl.h>

#include <vector>

namespace bt {

[[nodiscard]] GLuint UploadSpriteTexture(const std::vector<unsigned char>& pixels, int size);
// Puts RGBA8 pixels into the bound texture with every mipmap level, each made here from the
// one above (2 x 2 averages). Asking the driver to make them costs a software rasteriser its
// first compile of a blit, a good part of the game's start.
void UploadMipmappedRgba(const unsigned char* rgba, int width, int height);

}  // namespace bt
