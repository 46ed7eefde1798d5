/*
 * Fills the colour set from a JSON object that has one array of numbers per colour, under the
 * field's name. Game builds the one shared palette and runs Load on it; Load overwrites the fields
 * key by key, so a bad entry costs its own colour while the others still apply.
 */
#include "render/Palette.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/runtime/Assets.h"
#include "platform/services/Log.h"

namespace bt {

bool Palette::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Error("palette: cannot read " + file.string());
        return false;
    }
    // With exceptions off, broken JSON comes back as a discarded value, which is not an object, so
    // the next check catches it too.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("palette: " + file.string() + " is not a JSON object");
        return false;
    }
    bool ok = true;
    auto read = [&](const char* key, Color& out) {
        auto it = doc.find(key);
        // An absent key is no error: the colour keeps its value and ok is left alone.
        if (it == doc.end()) return;
        if (!it->is_array() || it->size() < 3 || it->size() > 4) {
            Log::Error(std::string("palette: ") + file.string() + ": \"" + key +
                       "\" is not 3 or 4 numbers");
            ok = false;
            return;
        }
        // Three numbers mean opaque: [0.1, 0.08, 0.16] for shadow gives alpha 1, not the built-in
        // 0.42.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < it->size(); ++i) {
            if (!(*it)[i].is_number()) {
                Log::Error(std::string("palette: ") + file.string() + ": \"" + key +
                           "\" holds a value that is not a number");
                ok = false;
                return;
            }
            c[i] = (*it)[i].get<float>();
        }
        // Reached after every number has passed, so a bad entry never leaves a colour half
        // changed.
        out = {c[0], c[1], c[2], c[3]};
    };
    read("skyAbove", skyAbove);
    read("groundBelow", groundBelow);
    read("sunlight", sunlight);
    read("shadow", shadow);
    read("coin", coin);
    read("uiPrimary", uiPrimary);
    read("uiDisabled", uiDisabled);
    read("uiPanel", uiPanel);
    read("textOnDark", textOnDark);
    read("textOnLight", textOnLight);
    return ok;
}

const Palette& Palette::Game() {
    static const Palette palette = [] {
        Palette p;
        std::filesystem::path file = Assets::Root() / "palette.json";
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            p.Load(file);
        } else {
            Log::Warning("palette: no " + file.string() + "; the built-in colours are used");
        }
        return p;
    }();
    return palette;
}

}  // namespace bt
