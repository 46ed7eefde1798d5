#include "render/UiShapes.h"

#include <algorithm>
#include <cmath>

#include "render/SpriteTexture.h"

namespace bt {

namespace {

float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Signed distance to a capsule from a to b of radius r.
float Capsule(float px, float py, float ax, float ay, float bx, float by, float r) {
    float vx = bx - ax, vy = by - ay;
    float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - ax - vx * t, py - ay - vy * t) - r;
}

// Signed distance to a rounded box centred at c with half sizes h and corner radius r.
float RoundBox(float px, float py, float cx, float cy, float hx, float hy, float r) {
    float qx = std::abs(px - cx) - hx + r, qy = std::abs(py - cy) - hy + r;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           r;
}

}  // namespace

UiShapes::~UiShapes() {
    for (GLuint& t : textures_) {
        if (t) glDeleteTextures(1, &t);
    }
}

std::vector<unsigned char> UiShapes::Pixels(Shape shape, int size) {
    std::vector<unsigned char> out(static_cast<size_t>(size) * size * 4);
    float px = 1.0f / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size,
                  v = (y + 0.5f) / size;  // 0..1; the first row is the bottom
            float grey = 1, alpha = 0;
            if (shape == kPanel) {
                // A quarter circle in each corner: the nine pieces stretch the middle.
                float d = RoundBox(u, v, 0.5f, 0.5f, 0.5f, 0.5f, kCornerShare);
                alpha = 1 - Smooth(-px, px, d);
                // A lighter top edge, as if lit from above.
                grey = 1 - 0.1f * Smooth(0.7f, 0.2f, v);
            } else if (shape == kShadow) {
                float d = RoundBox(u, v, 0.5f, 0.5f, 0.5f, 0.5f, kCornerShare);
                alpha = 1 - Smooth(-0.25f, 0.0f, d);
                grey = 0;
            } else {
                // A hand pointing up: the index finger, a fist under it and a thumb; a darker
                // outline keeps it readable over any colour.
                float d = Capsule(u, v, 0.3f, 0.9f, 0.3f, 0.5f, 0.075f);
                d = std::min(d, RoundBox(u, v, 0.5f, 0.3f, 0.28f, 0.22f, 0.12f));
                d = std::min(d, Capsule(u, v, 0.25f, 0.35f, 0.1f, 0.55f, 0.065f));
                for (float k : {0.45f, 0.6f, 0.74f})
                    d = std::min(d, Capsule(u, v, k, 0.45f, k, 0.55f, 0.07f));
                float outline = 0.03f;
                alpha = 1 - Smooth(-px, px, d);
                grey = d > -outline ? 0.35f : 1.0f;
                // The knuckles' creases.
                for (float k : {0.38f, 0.52f, 0.67f})
                    if (std::abs(u - k) < 0.008f && v > 0.42f && v < 0.52f) grey = 0.55f;
            }
            unsigned char* p = &out[(static_cast<size_t>(y) * size + x) * 4];
            auto g = static_cast<unsigned char>(std::lround(std::clamp(grey, 0.0f, 1.0f) * 255));
            p[0] = p[1] = p[2] = g;
            p[3] = static_cast<unsigned char>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
        }
    }
    return out;
}

GLuint UiShapes::Get(Shape shape) {
    if (textures_[shape]) return textures_[shape];
    int size = shape == kHand ? 128 : 64;
    std::vector<unsigned char> pixels = Pixels(shape, size);
    textures_[shape] = UploadSpriteTexture(pixels, size);
    return textures_[shape];
}

}  // namespace bt
