#pragma once
// The command line of the game.

#include <filesystem>
#include <optional>
#include <string>

namespace bt {

struct HostOptions {
    bool headless = false;
    std::optional<std::string> script;  // --script FILE (headless); else standard input
    std::filesystem::path saveDir;      // --save-dir, else the XDG data folder
    bool saveDirGiven = false;
    std::optional<unsigned> seed;             // --seed N
    std::optional<std::string> culture;       // --culture NAME
    std::optional<std::string> clock;         // --clock "YYYY-MM-DD HH:MM:SS"
    std::optional<std::string> remoteConfig;  // --remote-config FILE
    std::optional<std::string> ads;           // --ads FILE
    std::optional<std::string> scene;         // --scene NAME
    std::optional<std::string> screenshot;    // --screenshot FILE (windowed)
    int screenshotFrames = 30;                // --frames N: frames the scene runs first
    float frameTime = 1.0f / 60;              // --dt SECONDS (headless)
    bool saveInMemory = false;                // no save file at all (test harnesses; no flag)
    bool help = false;
};

// Parses argv; on a bad flag returns nullopt and fills error.
[[nodiscard]] std::optional<HostOptions> ParseHostOptions(int argc, char** argv,
                                                          std::string& error);
[[nodiscard]] std::string HostUsage();
[[nodiscard]] std::filesystem::path DefaultSaveDir();

}  // namespace bt
