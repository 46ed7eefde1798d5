#include "render/TextCache.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"
#include "render/FontSettings.h"

namespace bt {

namespace {

constexpr const char* kRegular = FontSettings::kTextFont;
constexpr const char* kBold = FontSettings::kDisplayFont;
constexpr int kAtlasSize = 2048;
constexpr int kPadding = 1;
constexpr std::uint64_t kKeepFrames = 180;

}  // namespace

TextCache::TextCache() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // One coverage channel, read as white with that alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ResetAtlas();
    ok_ = true;
}

TextCache::~TextCache() {
    if (texture_) glDeleteTextures(1, &texture_);
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
}

void TextCache::ResetAtlas() {
    std::vector<unsigned char> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    // The white patch that plain rectangles sample, in the first corner.
    for (int y = 0; y < 8; ++y) std::fill_n(&clear[static_cast<size_t>(y) * kAtlasSize], 8, 255);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                    clear.data());
    float centre = 4.0f / kAtlasSize;
    whiteUv_ = {centre, centre, centre, centre};
    glyphs_.clear();
    shelfX_ = 8 + kPadding;
    shelfY_ = 0;
    shelfHeight_ = 8;
    ++generation_;
}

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

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
    if (!font && bold) font = TTF_OpenFont(FontSettings::kDisplayFallback, pixelSize);
    if (!font) Log::Error(std::string("text: cannot open the DejaVu font: ") + TTF_GetError());
    fonts_.emplace(key, font);
    return font;
}

const TextCache::Glyph* TextCache::GlyphOf(TTF_Font* font, char32_t c, int pixelSize, bool bold) {
    auto key = std::make_tuple(c, pixelSize, bold);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return &found->second;

    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance) !=
        0) {
        return nullptr;
    }
    glyph.advance = advance;
    if (c != U' ' && c != U'\t') {
        SDL_Surface* surface =
            TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), {255, 255, 255, 255});
        if (surface) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(surface);
            if (rgba) {
                int x = 0, y = 0;
                if (!Place(rgba->w, rgba->h, x, y)) {
                    // Full: start over; labels lay themselves out again as they are drawn.
                    ResetAtlas();
                    Place(rgba->w, rgba->h, x, y);
                }
                std::vector<unsigned char> alpha(static_cast<size_t>(rgba->w) * rgba->h);
                for (int row = 0; row < rgba->h; ++row) {
                    const auto* src =
                        static_cast<const unsigned char*>(rgba->pixels) + row * rgba->pitch;
                    for (int col = 0; col < rgba->w; ++col)
                        alpha[row * rgba->w + col] = src[col * 4 + 3];
                }
                glBindTexture(GL_TEXTURE_2D, texture_);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, rgba->w, rgba->h, GL_RED, GL_UNSIGNED_BYTE,
                                alpha.data());
                glyph.width = rgba->w;
                glyph.height = rgba->h;
                float s = 1.0f / kAtlasSize;
                glyph.uv = {x * s, y * s, (x + rgba->w) * s, (y + rgba->h) * s};
                SDL_FreeSurface(rgba);
            }
        }
    }
    return &glyphs_.emplace(key, glyph).first->second;
}

std::vector<char32_t> TextCache::DecodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(U'\uFFFD');  // a broken byte shows, the rest still reads
            ++i;
            continue;
        }
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : U'\uFFFD');
        i += valid ? length : 1;
    }
    return out;
}

std::string TextCache::StripMarkup(const std::string& text) {
    static const char* kTags[] = {"b", "/b", "i", "/i", "color", "/color", "size", "/size"};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                std::string name = tag.substr(0, tag.find('='));
                if (std::any_of(std::begin(kTags), std::end(kTags),
                                [&](const char* t) { return name == t; })) {
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

TextCache::Layout TextCache::Build(const std::string& text, int pixelSize, int wrapWidth,
                                   Align align, bool bold) {
    Layout layout;
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return layout;
    std::vector<char32_t> chars = DecodeUtf8(text);
    int lineSkip = TTF_FontLineSkip(font);

    // Greedy lines: break at the last space that fits, or inside a word longer than the line.
    struct Line {
        size_t begin, end;
        int width;
    };
    std::vector<Line> lines;
    auto advanceOf = [&](size_t i) {
        const Glyph* g = GlyphOf(font, chars[i], pixelSize, bold);
        int kern = i > 0 ? TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(chars[i - 1]),
                                                          static_cast<Uint32>(chars[i]))
                         : 0;
        return (g ? g->advance : 0) + kern;
    };
    size_t start = 0;
    while (start <= chars.size()) {
        int width = 0, widthAtSpace = 0;
        size_t i = start, lastSpace = std::string::npos;
        bool broke = false;
        for (; i < chars.size() && chars[i] != U'\n'; ++i) {
            int a = advanceOf(i);
            if (wrapWidth > 0 && width + a > wrapWidth && i > start) {
                if (lastSpace != std::string::npos) {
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
                pen += TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(chars[i - 1]),
                                                      static_cast<Uint32>(chars[i]));
            }
            const Glyph* g = GlyphOf(font, chars[i], pixelSize, bold);
            if (!g) continue;
            if (g->width > 0) {
                layout.glyphs.push_back({static_cast<float>(pen), static_cast<float>(top),
                                         static_cast<float>(g->width),
                                         static_cast<float>(g->height), g->uv});
            }
            pen += g->advance;
        }
        top += lineSkip;
    }
    return layout;
}

const TextCache::Layout* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth,
                                        Align align, bool bold) {
    if (!ok_ || text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 300);
    Key key{text, pixelSize, wrapWidth, static_cast<int>(align), bold};
    auto found = layouts_.find(key);
    if (found != layouts_.end() && found->second.generation == generation_) {
        found->second.lastUsed = frame_;
        return &found->second.layout;
    }
    std::uint64_t before = generation_;
    Layout layout = Build(text, pixelSize, wrapWidth, align, bold);
    if (generation_ != before) {
        // The atlas filled up and started over while laying out: the glyphs placed before
        // that are gone.
        layout = Build(text, pixelSize, wrapWidth, align, bold);
    }
    auto& entry = layouts_[key];
    entry.layout = std::move(layout);
    entry.lastUsed = frame_;
    entry.generation = generation_;
    return &entry.layout;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        it = frame_ - it->second.lastUsed > kKeepFrames ? layouts_.erase(it) : std::next(it);
    }
}

}  // namespace bt
