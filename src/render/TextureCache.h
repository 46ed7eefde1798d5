#pragma once
// GPU textures by asset name, made once. A PNG under assets/textures/ wins; otherwise the name
// picks a procedural pattern (belts and tracks get stripes that show their scrolling offset,
// grass and scenery a speckle, anything else a soft checker), so every textured material shows
// its offset moving even without art.

#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/services/NameHash.h"

namespace bt {

class TextureCache {
  public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    [[nodiscard]] GLuint Get(std::string_view name);  // repeat-wrapped, mipmapped
    // An interface sprite: assets/sprites/NAME.png, a disc for round names ("Knob", "Circle"),
    // else plain white so the image's colour shows as a flat rectangle.
    [[nodiscard]] GLuint Sprite(std::string_view name);
    [[nodiscard]] GLuint white() const noexcept { return white_; }
    [[nodiscard]] GLuint disc();  // soft-edged round dot (particles, knobs)

    // RGBA8 pixels of the pattern a name picks (size x size), for tests and for Get.
    [[nodiscard]] static std::vector<unsigned char> Pattern(std::string_view name, int size);

  private:
    [[nodiscard]] static GLuint LoadPng(std::string_view folder, std::string_view name);

    using ByName = std::unordered_map<std::string, GLuint, NameHash, std::equal_to<>>;
    ByName textures_;
    ByName sprites_;
    GLuint white_ = 0;
    GLuint disc_ = 0;
};

}  // namespace bt
