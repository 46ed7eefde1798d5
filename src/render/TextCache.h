#pragma once
// Labels rasterised by SDL2_ttf with the DejaVu fonts and kept as GPU textures, keyed by what
// shapes them (text, pixel size, wrap width, alignment). A texture unused for a few seconds of
// frames is dropped, so counters that change every frame do not pile up.

#include <epoxy/gl.h>

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace bt {

class TextCache {
public:
    enum class Align { Left, Center, Right };

    struct Label {
        GLuint texture = 0;
        int width = 0;   // pixels
        int height = 0;
    };

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    [[nodiscard]] bool ok() const noexcept { return ok_; }
    // White text on transparent, to be tinted; wrapWidth 0 keeps one line per line break.
    [[nodiscard]] const Label* Get(const std::string& text, int pixelSize, int wrapWidth,
                                   Align align, bool bold);
    void EndFrame();  // ages the cache
    [[nodiscard]] size_t size() const noexcept { return labels_.size(); }

    // Markup the editor's rich text allows (<b>, <i>, <color=...>, <size=...>) removed.
    [[nodiscard]] static std::string StripMarkup(const std::string& text);

private:
    TTF_Font* Font(int pixelSize, bool bold);

    using Key = std::tuple<std::string, int, int, int, bool>;
    struct Entry {
        Label label;
        std::uint64_t lastUsed = 0;
    };
    std::map<Key, Entry> labels_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::uint64_t frame_ = 0;
    bool ok_ = false;
};

}  // namespace bt
