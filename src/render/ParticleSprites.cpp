/*
 * Computes small sprites from distance formulas, pixel by pixel, and keeps one GL texture for each
 * kind. Get maps a name to a kind and, while that kind's slot is 0, has Pixels draw it and uploads
 * the result. Get and the destructor call GL, so they need the context current; Pixels is plain
 * arithmetic.
 */
#include "render/ParticleSprites.h"

#include <algorithm>
#include <cmath>

#include "render/SpriteTexture.h"

namespace bt {

namespace {

constexpr float kPi = 3.14159265358979f;

// Eases from 0 at edge0 to 1 at edge1, flat at both ends; Smooth(0.4, 1, 0.7) has t = 0.5 and
// gives 0.5. The edges must differ, as their distance is the divisor.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Distance from p to the segment a-b.
float Segment(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay;
    // The clamp holds the nearest point between the ends, which gives the segment round caps. a
    // and b must not coincide, or this divides by zero.
    float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - ax - vx * t, py - ay - vy * t);
}

}  // namespace

ParticleSprites::~ParticleSprites() {
    for (GLuint& t : textures_) {
        if (t) glDeleteTextures(1, &t);
    }
}

std::vector<unsigned char> ParticleSprites::Pixels(std::string_view name, int size) {
    std::vector<unsigned char> out(static_cast<size_t>(size) * size * 4);
    // One pixel in sprite units, 0.03125 at size 64: the width over which the coin's and star's
    // edges fade.
    float aa = 2.0f / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // -1..1 across the sprite, y up.
            float u = (x + 0.5f) / size * 2 - 1,
                  v = (y + 0.5f) / size * 2 - 1;  // first row: bottom
            float r = std::hypot(u, v);
            float grey = 1, alpha = 0;
            if (name == "coin") {
                alpha = 1 - Smooth(0.92f - aa, 0.92f, r);
                grey = r > 0.74f ? 0.72f : 1.0f;  // the rim
                // The dollar sign: an S of two arcs and a bar, pressed darker into the face.
                float s = 1e9f;
                float ay = std::abs(v) - 0.2f;
                float arc = std::abs(std::hypot(u, ay) - 0.2f);
                bool upper = v > 0, left = u < 0;
                if ((upper && !(u > 0.05f && ay < 0)) || (!upper && !(u < -0.05f && ay > 0)))
                    s = arc;
                (void)left;
                // The minimum joins the bar to the arcs: a pixel is dark when either is nearer
                // than 0.07.
                s = std::min(s, Segment(u, v, 0, -0.58f, 0, 0.58f));
                if (s < 0.07f) grey = 0.62f;
                grey *= 1 - 0.15f * std::clamp(-u - v, 0.0f, 1.0f);  // lit from the top left
            } else if (name == "star") {
                float a = std::atan2(v, u) + kPi / 2;
                // Folds the angle into one of five equal sectors, with k = 1 on its middle line
                // and about 0.81 at its borders. 100 pi is a whole number of sectors, so adding it
                // turns nothing but keeps fmod's input positive.
                float k = std::cos(std::fmod(a + 100 * kPi, 2 * kPi / 5) - kPi / 5);
                // The eighth power sharpens the points: the edge lies at 0.92 on a tip and near
                // 0.51 in a notch.
                float edge = 0.42f + 0.5f * std::pow(std::max(k, 0.0f), 8.0f);
                alpha = 1 - Smooth(edge - aa, edge, r);
            } else if (name == "spark") {
                // Distance to the nearer axis, so small values form a cross; the lines below fade
                // its arms outwards and add a round glow in the middle.
                float beam = std::min(std::abs(u), std::abs(v));
                alpha = (1 - Smooth(0.0f, 0.12f, beam)) * (1 - Smooth(0.4f, 1.0f, r));
                alpha = std::max(alpha, 1 - Smooth(0.0f, 0.35f, r));
            } else {
                alpha = 1 - Smooth(0.3f, 1.0f, r);
            }
            unsigned char* p = &out[(static_cast<size_t>(y) * size + x) * 4];
            auto g = static_cast<unsigned char>(std::lround(std::clamp(grey, 0.0f, 1.0f) * 255));
            p[0] = p[1] = p[2] = g;
            p[3] = static_cast<unsigned char>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
        }
    }
    return out;
}

GLuint ParticleSprites::Get(std::string_view name) {
    Kind kind = name == "coin" ? kCoin : name == "star" ? kStar : name == "spark" ? kSpark : kDot;
    if (textures_[kind]) return textures_[kind];
    // In the order of Kind, which indexes it.
    static constexpr const char* kNames[kCount] = {"dot", "coin", "star", "spark"};
    constexpr int kSize = 64;
    std::vector<unsigned char> pixels = Pixels(kNames[kind], kSize);
    textures_[kind] = UploadSpriteTexture(pixels, kSize);
    return textures_[kind];
}

}  // namespace bt
