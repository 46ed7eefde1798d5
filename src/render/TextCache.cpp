#include "render/TextCache.h"

#include <algorithm>

#include "platform/services/Log.h"

namespace bt {

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr std::uint64_t kKeepFrames = 180;

}  // namespace

TextCache::TextCache() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    ok_ = true;
}

TextCache::~TextCache() {
    for (auto& [key, entry] : labels_) glDeleteTextures(1, &entry.label.texture);
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
    auto key = std::make_pair(pixelSize, bold);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
    if (!font) Log::Error(std::string("text: cannot open the DejaVu font: ") + TTF_GetError());
    fonts_.emplace(key, font);
    return font;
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

const TextCache::Label* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth,
                                       Align align, bool bold) {
    if (!ok_ || text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    Key key{text, pixelSize, wrapWidth, static_cast<int>(align), bold};
    auto found = labels_.find(key);
    if (found != labels_.end()) {
        found->second.lastUsed = frame_;
        return &found->second.label;
    }
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return nullptr;
    TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                           : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                          static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!surface) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;

    Label label;
    label.width = rgba->w;
    label.height = rgba->h;
    glGenTextures(1, &label.texture);
    glBindTexture(GL_TEXTURE_2D, label.texture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    auto& entry = labels_[key];
    entry.label = label;
    entry.lastUsed = frame_;
    return &entry.label;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.label.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace bt
