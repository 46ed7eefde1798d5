/*
 * Builds a texture's mipmap chain on the CPU and uploads it level by level into whatever is bound
 * to GL_TEXTURE_2D. UploadSpriteTexture makes and binds a texture, has UploadMipmappedRgba fill
 * it, sets its sampling, and returns it still bound for the caller to own.
 */
#include "render/SpriteTexture.h"

#include <algorithm>

namespace bt {

void UploadMipmappedRgba(const unsigned char* rgba, int width, int height) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    std::vector<unsigned char> above(rgba, rgba + static_cast<size_t>(width) * height * 4);
    std::vector<unsigned char> level;
    for (int mip = 1; width > 1 || height > 1; ++mip) {
        int w = std::max(1, width / 2), h = std::max(1, height / 2);
        // Halving drops the last column or row of an odd side: 5 becomes 2, read from 0 to 3. The
        // clamps below matter once a side is 1: a 4 x 1 level averages row 0 with itself.
        level.assign(static_cast<size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y) {
            int y0 = std::min(y * 2, height - 1), y1 = std::min(y * 2 + 1, height - 1);
            for (int x = 0; x < w; ++x) {
                int x0 = std::min(x * 2, width - 1), x1 = std::min(x * 2 + 1, width - 1);
                auto at = [&](int px, int py) {
                    return &above[(static_cast<size_t>(py) * width + static_cast<size_t>(px)) * 4];
                };
                unsigned char* out =
                    &level[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
                for (int c = 0; c < 4; ++c) {
                    // Adding 2 rounds to nearest: 255, 255, 0 and 0 sum to 510, and 512 / 4 gives
                    // 128.
                    int sum = at(x0, y0)[c] + at(x1, y0)[c] + at(x0, y1)[c] + at(x1, y1)[c];
                    out[c] = static_cast<unsigned char>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
        // The new level is the next one's source, so width, its row stride, must change with it.
        above.swap(level);
        width = w;
        height = h;
    }
}

GLuint UploadSpriteTexture(const std::vector<unsigned char>& pixels, int size) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    UploadMipmappedRgba(pixels.data(), size, size);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace bt
