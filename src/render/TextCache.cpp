/*
 * Turns label text into glyph quads that all sample one atlas texture. Get looks a label up by
 * text, size, wrap width, alignment and weight; on a miss Build breaks the text into lines and
 * places the glyphs, and GlyphOf rasterises and uploads those the atlas lacks. When the atlas is
 * full it is wiped and its generation goes up, which puts the cached layouts out of date, so Get
 * lays each one out again when next asked for it. EndFrame ages the layouts and keeps some dropped
 * entries for reuse. A GL context must be current from the constructor to the destructor.
 */
#include "render/TextCache.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

#include "platform/services/Log.h"
#include "render/FontSettings.h"

namespace bt {

namespace {

constexpr const char* kRegular = FontSettings::kTextFont;
constexpr const char* kBold = FontSettings::kDisplayFont;
constexpr int kAtlasSize = 2048;
constexpr int kPadding = 1;
constexpr std::uint64_t kKeepFrames = 180;
constexpr int kSpareLayouts = 64;  // entries of labels gone, kept for the next ones

// The atlas holds one coverage channel, read as white with that alpha. The desktop keeps it
// as one red byte a pixel read through a swizzle; WebGL 2 has no swizzles, so there it is
// luminance (always white) and alpha, two bytes a pixel.
#ifdef __EMSCRIPTEN__
constexpr GLint kAtlasInternal = GL_LUMINANCE_ALPHA;
constexpr GLenum kAtlasFormat = GL_LUMINANCE_ALPHA;
#else
constexpr GLint kAtlasInternal = GL_R8;
constexpr GLenum kAtlasFormat = GL_RED;
#endif

// Writes into whatever texture is bound, so callers bind the atlas first. Rows come without
// padding, and GL's default alignment of 4 would read a glyph 5 pixels wide as if its rows were 8
// bytes apart, hence the 1.
void UploadCoverage(int x, int y, int width, int height, const unsigned char* coverage) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    std::vector<unsigned char> pairs(static_cast<size_t>(width) * height * 2, 255);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) pairs[i * 2 + 1] = coverage[i];
    coverage = pairs.data();
#endif
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, kAtlasFormat, GL_UNSIGNED_BYTE,
                    coverage);
}

}  // namespace

// Only the text face is required: without it ok_ stays false, no texture is made and Get returns
// null.
TextCache::TextCache() {
    // The display face falls back to the text face's bold cut where it is not installed.
    const char* files[2][2] = {{kRegular, nullptr}, {kBold, FontSettings::kDisplayFallback}};
    for (int i = 0; i < 2; ++i) {
        for (const char* file : files[i]) {
            if (!file) break;
            std::ifstream in(file, std::ios::binary | std::ios::ate);
            auto face = std::make_unique<Face>();
            // In one read: a character at a time costs the start a few milliseconds.
            std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
            if (size > 0) {
                face->data.resize(static_cast<size_t>(size));
                in.seekg(0);
                // A short read empties the data, which the check below takes as an unreadable
                // font, and the next candidate is tried.
                if (!in.read(reinterpret_cast<char*>(face->data.data()), size)) face->data.clear();
            }
            if (face->data.empty() ||
                !stbtt_InitFont(&face->info, face->data.data(),
                                stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
                Log::Error(std::string("text: cannot read the font ") + file);
                continue;
            }
            // stb_truetype keeps a pointer to the file's bytes in info. Moving the unique_ptr
            // leaves the Face where it is on the heap, so that pointer stays good; the data must
            // not be resized from here on.
            faces_[i] = std::move(face);
            break;
        }
    }
    if (!faces_[0]) return;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // One coverage channel, read as white with that alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, kAtlasInternal, kAtlasSize, kAtlasSize, 0, kAtlasFormat,
                 GL_UNSIGNED_BYTE, nullptr);
#ifndef __EMSCRIPTEN__
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ResetAtlas();
    // Spare entries made at the start, with room for a short label's glyphs each.
    spare_.reserve(kSpareLayouts);
    // Each entry enters the map only to be taken out again as a node, so layouts_ is empty after
    // the loop and spare_ owns the nodes.
    for (int i = 0; i < kSpareLayouts; ++i) {
        auto made = layouts_.emplace(Key{std::string(), -1 - i, 0, 0, false}, Entry{}).first;
        made->second.layout.glyphs.reserve(32);
        spare_.push_back(layouts_.extract(made));
    }
    ok_ = true;
}

TextCache::~TextCache() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Wipes the texture and the glyph table together, since the table would otherwise point at texels
// that are gone. Glyph pointers returned earlier by GlyphOf dangle after this.
void TextCache::ResetAtlas() {
    // Zeroed as the system hands out fresh pages: untouched, they cost no pass of their own.
    std::unique_ptr<unsigned char, decltype(&std::free)> clear(
        static_cast<unsigned char*>(std::calloc(static_cast<size_t>(kAtlasSize) * kAtlasSize, 1)),
        &std::free);
    if (!clear) return;
    // The white patch that plain rectangles sample, in the first corner.
    for (int y = 0; y < 8; ++y)
        std::fill_n(&clear.get()[static_cast<size_t>(y) * kAtlasSize], 8, 255);
    glBindTexture(GL_TEXTURE_2D, texture_);
    UploadCoverage(0, 0, kAtlasSize, kAtlasSize, clear.get());
    // 4 / 2048 is the middle of the 8 by 8 patch, so linear filtering blends white texels only.
    // All four coordinates are equal: a rectangle of any size samples this one point.
    float centre = 4.0f / kAtlasSize;
    whiteUv_ = {centre, centre, centre, centre};
    glyphs_.clear();
    shelfX_ = 8 + kPadding;
    shelfY_ = 0;
    shelfHeight_ = 8;
    ++generation_;
}

// Packs glyphs on shelves from left to right, each shelf as high as its tallest glyph. With
// shelfX_ at 2040 a glyph 10 wide needs 2051 of 2048, so it opens a new shelf below, at x 0. False
// means that the glyph is too large or that no height is left.
bool TextCache::Place(int width, int height, int& x, int& y) {
    if (width + kPadding > kAtlasSize || height + kPadding > kAtlasSize) return false;
    if (shelfX_ + width + kPadding > kAtlasSize) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

// Bold falls back to the text face when no display face was loaded. Map nodes stay put and fonts_
// is not erased from, so the pointer lasts as long as the cache.
const TextCache::Font* TextCache::FontOf(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return &found->second;
    const Face* face = faces_[bold ? 1 : 0] ? faces_[bold ? 1 : 0].get() : faces_[0].get();
    if (!face) return nullptr;
    // The size is the em square in pixels, as a point size at 72 dpi.
    Font font;
    font.face = &face->info;
    font.scale = stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    font.ascent = static_cast<int>(std::ceil(ascent * font.scale));
    // The descent is negative in stb_truetype, so subtracting it adds: 1500, -500 and a gap of 100
    // at a scale of 0.01 give 21 pixels.
    font.lineSkip = static_cast<int>(std::lround((ascent - descent + gap) * font.scale));
    return &fonts_.emplace(key, font).first->second;
}

int TextCache::Kerning(const Font& font, char32_t a, char32_t b) {
    return static_cast<int>(std::lround(
        stbtt_GetCodepointKernAdvance(font.face, static_cast<int>(a), static_cast<int>(b)) *
        font.scale));
}

// Finds the glyph in the table, or rasterises and adds it. The call may wipe the atlas, so a
// pointer from an earlier call must not be kept across it.
const TextCache::Glyph* TextCache::GlyphOf(const Font& font, char32_t c, int pixelSize, bool bold) {
    auto key = std::make_tuple(c, pixelSize, bold);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return &found->second;

    int index = stbtt_FindGlyphIndex(font.face, static_cast<int>(c));
    if (index == 0 && c != 0) index = stbtt_FindGlyphIndex(font.face, 0xFFFD);  // a box shows
    Glyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(font.face, index, &advance, &bearing);
    glyph.advance = static_cast<int>(std::lround(advance * font.scale));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(font.face, index, font.scale, font.scale, &x0, &y0, &x1, &y1);
    int width = x1 - x0, height = y1 - y0;
    // Blank characters take no place in the atlas: their width stays 0, so Build moves the pen and
    // adds no quad.
    if (c != U' ' && c != U'\t' && width > 0 && height > 0) {
        int x = 0, y = 0;
        if (!Place(width, height, x, y)) {
            // Full: start over; labels lay themselves out again as they are drawn.
            ResetAtlas();
            Place(width, height, x, y);
        }
        std::vector<unsigned char>& coverage = coverage_;
        coverage.assign(static_cast<size_t>(width) * height, 0);
        stbtt_MakeGlyphBitmap(font.face, coverage.data(), width, height, width, font.scale,
                              font.scale, index);
        glBindTexture(GL_TEXTURE_2D, texture_);
        UploadCoverage(x, y, width, height, coverage.data());
        glyph.width = width;
        glyph.height = height;
        glyph.left = x0;
        // The box is measured from the baseline with y down, so y0 is negative above it: an ascent
        // of 19 and a y0 of -14 put the bitmap 5 pixels below the line's top.
        glyph.top = font.ascent + y0;
        float s = 1.0f / kAtlasSize;
        glyph.uv = {x * s, y * s, (x + width) * s, (y + height) * s};
    }
    return &glyphs_.emplace(key, glyph).first->second;
}

std::vector<char32_t> TextCache::DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    DecodeUtf8(text, out);
    return out;
}

void TextCache::DecodeUtf8(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 110 starts two bytes, 1110 three, 11110 four.
        // A continuation byte gives 0.
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(U'\uFFFD');  // a broken byte shows, the rest still reads
            ++i;
            continue;
        }
        // The mask drops the length bits: for two bytes 0x7F >> 2 is 0x1F, so C3 A9 gives 3, then
        // 3 << 6 | 0x29, which is E9.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : U'\uFFFD');
        // After a bad sequence only its first byte is skipped, so a good character right after a
        // cut-off one is still read.
        i += valid ? length : 1;
    }
}

// A tag's name is what stands before any '=', so <color=red> goes, while an unknown tag or a '<'
// that is never closed stays as text. out is cleared first and so must not be the same string as
// text.
void TextCache::StripMarkup(const std::string& text, std::string& out) {
    static constexpr std::string_view kTags[] = {"b",     "/b",     "i",    "/i",
                                                 "color", "/color", "size", "/size"};
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                std::string_view name = tag.substr(0, tag.find('='));
                if (std::find(std::begin(kTags), std::end(kTags), name) != std::end(kTags)) {
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
}

// Works in two passes: the first cuts the text into lines, kept as half-open ranges of chars, and
// the second places the glyphs, because centring and right alignment need the widest line's width.
void TextCache::Build(const std::string& text, int pixelSize, int wrapWidth, Align align, bool bold,
                      Layout& layout) {
    layout.glyphs.clear();
    layout.width = layout.height = 0;
    const Font* fontOf = FontOf(pixelSize, bold);
    if (!fontOf) return;
    const Font& font = *fontOf;
    std::vector<char32_t>& chars = chars_;
    DecodeUtf8(text, chars);
    int lineSkip = font.lineSkip;

    // Greedy lines: break at the last space that fits, or inside a word longer than the line.
    std::vector<Line>& lines = lines_;
    lines.clear();
    auto advanceOf = [&](size_t i) {
        const Glyph* g = GlyphOf(font, chars[i], pixelSize, bold);
        int kern = i > 0 ? Kerning(font, chars[i - 1], chars[i]) : 0;
        return (g ? g->advance : 0) + kern;
    };
    size_t start = 0;
    // The equal sign gives a text that ends in a line break its empty last line.
    while (start <= chars.size()) {
        int width = 0, widthAtSpace = 0;
        size_t i = start, lastSpace = std::string::npos;
        bool broke = false;
        for (; i < chars.size() && chars[i] != U'\n'; ++i) {
            int a = advanceOf(i);
            // Each line uses up at least one character because of i > start, so the loop moves on
            // even when one glyph is wider than wrapWidth.
            if (wrapWidth > 0 && width + a > wrapWidth && i > start) {
                if (lastSpace != std::string::npos) {
                    // With letters 10 wide, a space of 5 and a limit of 30, "aa bb" overflows at
                    // the first b (25 + 10): the line ends at the space with width 20 and the next
                    // starts after it.
                    lines.push_back({start, lastSpace, widthAtSpace});
                    start = lastSpace + 1;
                } else {
                    lines.push_back({start, i, width});
                    start = i;
                }
                broke = true;
                break;
            }
            if (chars[i] == U' ') {
                lastSpace = i;
                // Taken before the space is added, so a space at the break does not count in the
                // line's width.
                widthAtSpace = width;
            }
            width += a;
        }
        if (broke) continue;
        lines.push_back({start, i, width});
        start = i + 1;
    }

    for (const Line& line : lines) layout.width = std::max(layout.width, line.width);
    layout.height = static_cast<int>(lines.size()) * lineSkip;
    int top = 0;
    for (const Line& line : lines) {
        int pen = align == Align::Left     ? 0
                  : align == Align::Center ? (layout.width - line.width) / 2
                                           : layout.width - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) {
                pen += Kerning(font, chars[i - 1], chars[i]);
            }
            const Glyph* g = GlyphOf(font, chars[i], pixelSize, bold);
            if (!g) continue;
            if (g->width > 0) {
                layout.glyphs.push_back(
                    {static_cast<float>(pen + g->left), static_cast<float>(top + g->top),
                     static_cast<float>(g->width), static_cast<float>(g->height), g->uv});
            }
            pen += g->advance;
        }
        top += lineSkip;
    }
}

// The returned pointer stays good until this entry is laid out again or EndFrame drops it.
const TextCache::Layout* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth,
                                        Align align, bool bold) {
    if (!ok_ || text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 300);
    // Looked up by a view of the text: a label drawn again copies nothing.
    auto found =
        layouts_.find(KeyLess::View(text, pixelSize, wrapWidth, static_cast<int>(align), bold));
    if (found != layouts_.end() && found->second.generation == generation_) {
        found->second.lastUsed = frame_;
        return &found->second.layout;
    }
    Entry& entry = found != layouts_.end()
                       ? found->second
                       : NewEntry(text, pixelSize, wrapWidth, static_cast<int>(align), bold);
    std::uint64_t before = generation_;
    Build(text, pixelSize, wrapWidth, align, bold, entry.layout);
    if (generation_ != before) {
        // The atlas filled up and started over while laying out: the glyphs placed before
        // that are gone.
        Build(text, pixelSize, wrapWidth, align, bold, entry.layout);
    }
    // A reused entry still carries the lastUsed of its former label; without this EndFrame could
    // drop it at once.
    entry.lastUsed = frame_;
    entry.generation = generation_;
    return &entry.layout;
}

TextCache::Entry& TextCache::NewEntry(const std::string& text, int pixelSize, int wrapWidth,
                                      int align, bool bold) {
    if (spare_.empty()) {
        return layouts_.emplace(Key{text, pixelSize, wrapWidth, align, bold}, Entry{})
            .first->second;
    }
    // A spare entry keeps the buffers of its last text: a changing number lays itself out
    // into them without allocating.
    auto node = std::move(spare_.back());
    spare_.pop_back();
    // A node's key may be changed only while it is outside the map, since the map is ordered by
    // it.
    std::get<0>(node.key()).assign(text);
    std::get<1>(node.key()) = pixelSize;
    std::get<2>(node.key()) = wrapWidth;
    std::get<3>(node.key()) = align;
    std::get<4>(node.key()) = bold;
    return layouts_.insert(std::move(node)).position->second;
}

// An entry last used at frame 10 is kept while frame_ is at most 190 and leaves at 191.
void TextCache::EndFrame() {
    ++frame_;
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (frame_ - it->second.lastUsed <= kKeepFrames) {
            ++it;
        } else if (spare_.size() < spare_.capacity()) {
            // The capacity reserved by the constructor is the limit, so this push does not
            // allocate. The iterator moves on before its node is taken out.
            spare_.push_back(layouts_.extract(it++));
        } else {
            it = layouts_.erase(it);
        }
    }
}

}  // namespace bt
