#pragma once
// The particles' sprites, drawn once into small textures: a soft round dot, a coin with a
// dollar sign, a star and a spark. White and grey so the emitter's colour tints them.

#include <epoxy/gl.h>

#include <string_view>
#include <vector>

namespace bt {

class ParticleSprites {
  public:
    ParticleSprites() = default;
    ~ParticleSprites();
    ParticleSprites(const ParticleSprites&) = delete;
    ParticleSprites& operator=(const ParticleSprites&) = delete;

    // The texture of a sprite name; unknown names get the dot.
    [[nodiscard]] GLuint Get(std::string_view name);
    // RGBA8 pixels of a sprite (size x size), for tests and for Get.
    [[nodiscard]] static std::vector<unsigned char> Pixels(std::string_view name, int size);

  private:
    enum Kind { kDot, kCoin, kStar, kSpark, kCount };
    GLuint textures_[kCount] = {};
};

}  // namespace bt
