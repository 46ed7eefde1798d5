#pragma once
// Text for the interface, rasterised with stb_truetype from the DejaVu fonts. Glyphs are rasterised
// once per size into one atlas texture, and labels are laid out from them (wrapping, alignment,
// kerning) and cached, so every label of a canvas (and its plain rectangles, from a white
// patch of the same atlas) draws in one batch: a software rasteriser pays per draw call, not
// per quad.

#include <epoxy/gl.h>

#include <stb/stb_truetype.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/runtime/Math.h"

namespace bt {

class TextCache {
  public:
    enum class Align { Left, Center, Right };

    // One glyph of a laid-out label, in pixels from the label's top left, y down.
    struct PlacedGlyph {
        float x, y, width, height;
        Vector4 uv;  // u0, v0 (top), u1, v1 (bottom)
    };
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        int width = 0;  // pixels
        int height = 0;
    };

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    [[nodiscard]] bool ok() const noexcept { return ok_; }
    // wrapWidth 0: one line per line break. Null for empty text or without fonts.
    [[nodiscard]] const Layout* Get(const std::string& text, int pixelSize, int wrapWidth,
                                    Align align, bool bold);
    void EndFrame();  // ages the cached layouts

    // --- the atlas
    [[nodiscard]] GLuint texture() const noexcept { return texture_; }
    [[nodiscard]] Vector4 whiteUv() const noexcept { return whiteUv_; }  // an opaque white patch
    [[nodiscard]] size_t size() const noexcept { return layouts_.size(); }

    // Markup that scene-file texts may hold (<b>, <i>, <color=...>, <size=...>) removed.
    static void StripMarkup(const std::string& text, std::string& out);
    [[nodiscard]] static std::vector<char32_t> DecodeUtf8(const std::string& text);
    static void DecodeUtf8(const std::string& text, std::vector<char32_t>& out);

  private:
    struct Glyph {
        Vector4 uv;
        int width = 0, height = 0;  // of the rasterised bitmap
        int left = 0, top = 0;      // of the bitmap from the pen, y down from the line's top
        int advance = 0;
    };
    // A face at one size: the font file's data, its metrics scaled to the size.
    struct Font {
        const stbtt_fontinfo* face = nullptr;
        float scale = 0;
        int ascent = 0;    // pixels above the baseline
        int lineSkip = 0;  // pixels from one line's top to the next
    };
    struct Face {
        std::vector<unsigned char> data;
        stbtt_fontinfo info{};
    };
    const Font* FontOf(int pixelSize, bool bold);
    const Glyph* GlyphOf(const Font& font, char32_t c, int pixelSize, bool bold);
    [[nodiscard]] static int Kerning(const Font& font, char32_t a, char32_t b);
    bool Place(int width, int height, int& x, int& y);
    void ResetAtlas();
    void Build(const std::string& text, int pixelSize, int wrapWidth, Align align, bool bold,
               Layout& layout);

    using Key = std::tuple<std::string, int, int, int, bool>;
    struct Entry {
        Layout layout;
        std::uint64_t lastUsed = 0;
        std::uint64_t generation = 0;  // of the atlas it points into
    };
    // Orders keys by a view of their text, so a lookup needs no copy of it.
    struct KeyLess {
        using is_transparent = void;
        using View = std::tuple<std::string_view, int, int, int, bool>;
        static View AsView(const Key& k) {
            return {std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k)};
        }
        static const View& AsView(const View& v) { return v; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return AsView(a) < AsView(b);
        }
    };
    using Layouts = std::map<Key, Entry, KeyLess>;
    Entry& NewEntry(const std::string& text, int pixelSize, int wrapWidth, int align, bool bold);
    Layouts layouts_;
    std::vector<Layouts::node_type> spare_;  // entries of evicted labels, reused by new ones
    // Kept from one label to the next for their buffers.
    struct Line {
        size_t begin, end;
        int width;
    };
    std::vector<char32_t> chars_;
    std::vector<Line> lines_;
    std::vector<unsigned char> coverage_;
    std::map<std::tuple<char32_t, int, bool>, Glyph> glyphs_;
    std::unique_ptr<Face> faces_[2];  // regular, bold; null when the file cannot be read
    std::map<std::pair<int, bool>, Font> fonts_;
    GLuint texture_ = 0;
    Vector4 whiteUv_{0, 0, 0, 0};
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t frame_ = 0;
    bool ok_ = false;
};

}  // namespace bt
