#pragma once
// What the window remembers between runs, in $XDG_CONFIG_HOME/brisktide/window.json (else
// ~/.config/brisktide; in a browser, beside the save): its size and position, the music and
// sound-effect volumes and the vibration switch (phones only). A
// missing or damaged file gives the defaults and a log line; nothing else is lost.

#include <filesystem>
#include <optional>

namespace bt {

struct WindowSettings {
    int width = 540;  // window pixels; the logical screen is letterboxed inside
    int height = 960;
    std::optional<int> x, y;  // none: let the desktop place it
    bool fullscreen = false;
    float musicVolume = 1;    // 0..1
    float effectsVolume = 1;  // 0..1
    bool haptics = true;      // short vibrations on hits, where the device has them

    // This game's folder among the user's ones: the XDG variable's, else HOME's underHome
    // (".config", ".cache").
    [[nodiscard]] static std::filesystem::path UserFolder(const char* xdgVariable,
                                                          const char* underHome);
    [[nodiscard]] static std::filesystem::path DefaultPath();
    [[nodiscard]] static WindowSettings Load(const std::filesystem::path& path);
    bool Save(const std::filesystem::path& path) const;  // false (logged) when it cannot write
};

}  // namespace bt
