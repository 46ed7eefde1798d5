#pragma once
// How the tests and benchmarks start the game in their own process: headless, with SEED, the
// device clock at 2026-01-01 12:00:00, and the save in DIR (in memory where DIR is empty).

#include <filesystem>

#include "app/HostOptions.h"

namespace bt::test {

[[nodiscard]] inline HostOptions TestGameOptions(unsigned seed,
                                                 const std::filesystem::path& dir = {}) {
    HostOptions options;
    options.headless = true;
    options.seed = seed;
    options.clock = "2026-01-01 12:00:00";
    if (dir.empty()) {
        options.saveInMemory = true;
    } else {
        options.saveDir = dir;
        options.saveDirGiven = true;
    }
    return options;
}

}  // namespace bt::test
