#pragma once
// The game's colours, read once from assets/palette.json (the same file the model and scene
// scripts read): the light, the shadows, the particles and the interface's shapes. A missing
// or damaged file logs what is wrong and leaves the built-in colours.

#include <filesystem>
#include <string>

#include "platform/runtime/Math.h"

namespace bt {

struct Palette {
    Color skyAbove{0.80f, 0.90f, 1.00f, 1};
    Color groundBelow{0.52f, 0.44f, 0.40f, 1};
    Color sunlight{1.00f, 0.90f, 0.74f, 1};
    Color shadow{0.10f, 0.08f, 0.16f, 0.42f};
    Color coin{1.00f, 0.82f, 0.20f, 1};
    Color uiPrimary{0.20f, 0.72f, 0.40f, 1};
    Color uiDisabled{0.60f, 0.62f, 0.66f, 1};
    Color uiPanel{0.16f, 0.19f, 0.30f, 0.92f};
    Color textOnDark{1, 1, 1, 1};
    Color textOnLight{0.14f, 0.15f, 0.22f, 1};

    // Reads the file over the built-in colours; false (and a log line naming the file and the
    // key) when it cannot.
    bool Load(const std::filesystem::path& file);
    [[nodiscard]] static const Palette& Game();  // assets/palette.json, read on first use
};

}  // namespace bt
