/*
 * Reads and writes the window's settings as a small JSON file. Load starts from the struct's
 * defaults and takes over a value only when its key exists with the right type, so one bad entry
 * does not cost the others. Save writes a temporary file and renames it over the target.
 * DefaultPath builds the usual location on UserFolder.
 */
#include "render/WindowSettings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"

namespace bt {

// An empty variable counts as unset. With the XDG variable unset, HOME=/home/user and underHome
// ".cache", the result is /home/user/.cache/brisktide; with neither set, the temporary directory
// is the base.
std::filesystem::path WindowSettings::UserFolder(const char* xdgVariable, const char* underHome) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / underHome;
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return base / "brisktide";
}

std::filesystem::path WindowSettings::DefaultPath() {
    return UserFolder("XDG_CONFIG_HOME", ".config") / "window.json";
}

WindowSettings WindowSettings::Load(const std::filesystem::path& path) {
    WindowSettings s;
    std::ifstream in(path);
    // A file that cannot be opened gives the defaults without a log line; only bad content is
    // logged.
    if (!in) return s;
    std::stringstream text;
    text << in.rdbuf();
    // The false turns parse exceptions off: a syntax error yields a discarded value, tested next.
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("window settings " + path.string() +
                     ": not a JSON object; using the defaults");
        return s;
    }
    // Out-of-range numbers are clamped, not refused: width 100 becomes 180. A fraction such as
    // 540.5 counts as absent.
    auto readInt = [&](const char* key, int lo, int hi) -> std::optional<int> {
        auto it = json.find(key);
        if (it == json.end() || !it->is_number_integer()) return std::nullopt;
        return std::clamp(it->get<int>(), lo, hi);
    };
    auto readFloat = [&](const char* key, float fallback) {
        auto it = json.find(key);
        if (it == json.end() || !it->is_number()) return fallback;
        return std::clamp(it->get<float>(), 0.0f, 1.0f);
    };
    if (auto w = readInt("width", 180, 8192)) s.width = *w;
    if (auto h = readInt("height", 320, 8192)) s.height = *h;
    s.x = readInt("x", -32768, 32767);
    s.y = readInt("y", -32768, 32767);
    auto readBool = [&](const char* key, bool fallback) {
        auto it = json.find(key);
        return it != json.end() && it->is_boolean() ? it->get<bool>() : fallback;
    };
    s.fullscreen = readBool("fullscreen", s.fullscreen);
    s.haptics = readBool("haptics", s.haptics);
    s.musicVolume = readFloat("musicVolume", s.musicVolume);
    s.effectsVolume = readFloat("effectsVolume", s.effectsVolume);
    return s;
}

bool WindowSettings::Save(const std::filesystem::path& path) const {
    nlohmann::json json = {{"width", width},
                           {"height", height},
                           {"fullscreen", fullscreen},
                           {"musicVolume", musicVolume},
                           {"effectsVolume", effectsVolume},
                           {"haptics", haptics}};
    if (x) json["x"] = *x;
    if (y) json["y"] = *y;
    std::error_code ec;
    // An error here is not tested, since a missing folder shows up as a failed open below.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside and renamed, so a crash mid-write leaves the old file.
    auto temp = path;
    temp += ".tmp";
    {
        // The enclosing block closes the stream, so the text is flushed before the rename.
        std::ofstream out(temp, std::ios::trunc);
        if (!out || !(out << json.dump(2) << '\n')) {
            Log::Warning("window settings: cannot write " + temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Warning("window settings: cannot replace " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace bt
