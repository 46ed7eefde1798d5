/*
 * Hands out GL textures by name, each loaded or made once and kept until the cache is destroyed.
 * Get serves surface textures and draws a grey pattern chosen from the name when no PNG can be
 * loaded; Sprite serves interface images and falls back to a shared disc or white pixel. Both go
 * through LoadPng and Upload, and both remember a fallback like a real image, so a missing file is
 * looked for once per name. The ids stay owned by the cache.
 */
#include "render/TextureCache.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/runtime/Assets.h"
#include "platform/services/Log.h"
#include "render/SpriteTexture.h"

namespace bt {

namespace {

// Repeats at the edges, as surface textures tile. The new texture is left bound, which disc()
// relies on.
GLuint Upload(const unsigned char* rgba, int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    UploadMipmappedRgba(rgba, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

// Matches anywhere in the name, whatever its case; word itself must be given in lower case.
bool Has(std::string_view name, std::string_view word) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

// A fixed scramble of the position, so a pattern's grain is the same on each run. The arithmetic
// is unsigned because it is meant to wrap.
unsigned Hash(int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace

TextureCache::TextureCache() {
    const unsigned char pixel[4] = {255, 255, 255, 255};
    white_ = Upload(pixel, 1, 1);
}

TextureCache::~TextureCache() {
    for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
    // Several sprite names may share white_ or disc_, so those are skipped here and deleted once
    // below. The ids in textures_ are each their own.
    for (auto& [name, id] : sprites_) {
        if (id != white_ && id != disc_) glDeleteTextures(1, &id);
    }
    glDeleteTextures(1, &white_);
    if (disc_) glDeleteTextures(1, &disc_);
}

// Returns 0 when the file is missing or can't be decoded, which tells the callers to use their
// fallback; only the second case is logged.
GLuint TextureCache::LoadPng(std::string_view folder, std::string_view name) {
    auto path = Assets::PathOf(folder, name, ".png");
    if (!path || !std::filesystem::exists(*path)) return 0;
    std::ifstream in(*path, std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb expand any PNG to RGBA, the layout that Upload expects; channels
    // receives the file's own count.
    unsigned char* rgba = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width,
                                                &height, &channels, 4);
    if (!rgba) {
        Log::Warning("texture " + path->string() + ": not a readable PNG (" +
                     stbi_failure_reason() + ")");
        return 0;
    }
    GLuint id = Upload(rgba, width, height);
    stbi_image_free(rgba);
    return id;
}

GLuint TextureCache::disc() {
    if (disc_) return disc_;
    constexpr int kSize = 64;
    std::vector<unsigned char> pixels(size_t{kSize} * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres mapped to -1..1, so the disc touches the texture's edges: column 0
            // gives -0.984.
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // Alpha falls from 1 to 0 over the outer sixteenth of the radius, 2 of its 32 pixels.
            float a = std::clamp((1 - d) * 16, 0.0f, 1.0f);  // a sharp edge, anti-aliased
            auto* p = &pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(a * 255);
        }
    }
    disc_ = Upload(pixels.data(), kSize, kSize);
    // Replaces the repeat set by Upload, so filtering at one edge doesn't blend in the opposite
    // one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return disc_;
}

// An empty name means a plain fill. Without a PNG, a name that suggests a round shape gets the
// disc and others the white pixel.
GLuint TextureCache::Sprite(std::string_view name) {
    if (name.empty()) return white_;
    auto found = sprites_.find(name);
    if (found != sprites_.end()) return found->second;
    GLuint id = LoadPng("sprites", name);
    if (!id) {
        bool round = Has(name, "knob") || Has(name, "circle") || Has(name, "round") ||
                     Has(name, "dot") || Has(name, "disc");
        id = round ? disc() : white_;
    }
    sprites_.emplace(std::string(name), id);
    return id;
}

std::vector<unsigned char> TextureCache::Pattern(std::string_view name, int size) {
    std::vector<unsigned char> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    auto put = [&](int x, int y, int v) {
        const size_t width = static_cast<size_t>(size);
        auto* p = &out[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4];
        p[0] = p[1] = p[2] = static_cast<unsigned char>(std::clamp(v, 0, 255));
        p[3] = 255;
    };
    bool belt = Has(name, "belt") || Has(name, "conveyor") || Has(name, "tread");
    bool track = Has(name, "track") || Has(name, "road") || Has(name, "asphalt");
    bool nature = Has(name, "grass") || Has(name, "scenery") || Has(name, "ground") ||
                  Has(name, "terrain") || Has(name, "sand");
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int v;
            if (belt) {
                // Ribs across the belt: the scroll shows as moving bands.
                v = ((y * 8 / size) % 2) ? 255 : 150;
            } else if (track) {
                // Dark asphalt with a dashed centre line and bright kerbs.
                v = 175 + static_cast<int>(Hash(x, y) % 30);
                // At size 64 the line covers columns 31 to 33 in rows 0 to 15 and 32 to 47; the
                // kerbs are the outer 4 columns on either side.
                bool centre = std::abs(x - size / 2) < size / 32 && (y * 4 / size) % 2 == 0;
                bool kerb = x < size / 16 || x >= size - size / 16;
                if (centre) v = 255;
                if (kerb) v = ((y * 8 / size) % 2) ? 255 : 120;
            } else if (nature) {
                // Fine grain of 0 to 55 a pixel, less 0, 15 or 30 for each 8 x 8 block, keeps the
                // result within 170 to 255.
                v = 200 + static_cast<int>(Hash(x, y) % 56) - ((Hash(x / 8, y / 8) % 3) * 15);
            } else {
                // A checkerboard of 4 x 4 squares for names that match nothing above.
                v = (((x * 4 / size) + (y * 4 / size)) % 2) ? 255 : 215;
            }
            put(x, y, v);
        }
    }
    return out;
}

// Unlike a sprite, a name without a PNG gets a texture of its own, so the destructor can delete
// each entry without checking for shared ids.
GLuint TextureCache::Get(std::string_view name) {
    if (name.empty()) return white_;
    auto found = textures_.find(name);
    if (found != textures_.end()) return found->second;

    GLuint id = LoadPng("textures", name);
    if (!id) {
        constexpr int kSize = 64;
        auto pixels = Pattern(name, kSize);
        id = Upload(pixels.data(), kSize, kSize);
    }
    textures_.emplace(std::string(name), id);
    return id;
}

}  // namespace bt
