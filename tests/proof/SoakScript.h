#pragma once
// A seeded console script that plays like an impatient player: random taps and drags, taps on
// the buttons of the scene in front, keys, app pauses and focus changes, scene changes and
// waits, until a given amount of game time has passed. Invariant lines (console `expect`s,
// from a file) are woven in at intervals; their line numbers are kept so that a failure of
// one of them fails the soak while the player's own misses (a tap on a hidden button) do not.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace bt::proof {

struct SoakPlan {
    unsigned seed = 1;
    double gameSeconds = 600;
    std::vector<std::string> scenes;          // the scenes it visits
    std::vector<std::string> invariantLines;  // run every `invariantEvery` actions
    int invariantEvery = 40;
    int checkpointEvery = 25;
    float frameTime = 1.0f / 60;
};

// Every few dozen actions a `scenes` query marks a checkpoint: its answers on standard output
// (the lines that are not the `log` lines printed just before it) tell how far a run got. When the
// player quits (a menu's quit button), the soak starts the game again on the same save and goes on
// after the next checkpoint.
struct SoakCheckpoint {
    int line = 0;       // 1-based line of its `scenes`
    std::string scene;  // the scene the player is in there
};

struct SoakScript {
    std::vector<std::string> lines;
    std::set<int> invariantLineNumbers;       // 1-based lines of the script
    std::vector<SoakCheckpoint> checkpoints;  // in order; the last is the script's last line
    double gameSeconds = 0;                   // what the script's frames add up to

    // The script from line FROM (1-based) on, after a `scene` line that brings the player
    // back: its line N is line N + FROM - 2 of the whole script.
    [[nodiscard]] std::string From(int from, const std::string& scene) const;
};

[[nodiscard]] SoakScript MakeSoakScript(const SoakPlan& plan);

// The "@path" of every object with a Button in a scene file.
[[nodiscard]] std::vector<std::string> ButtonPaths(const std::string& scene);

// Non-empty lines of a file that are not comments ("#").
[[nodiscard]] std::vector<std::string> ReadListFile(const std::filesystem::path& file);

}  // namespace bt::proof
