#pragma once
// Whether the game's changes reach its save, as the player and the console are told.

#include <string>
#include <string_view>
#include <vector>

namespace bt {

enum class SaveState {
    Saving,      // every commit reaches the file
    Retrying,    // the last write failed; the changes are kept and tried at each commit
    NeverSaves,  // a save there could not be read: it is left alone, this game is not saved
    InUse,       // another running game has the save: this one is not saved
    MemoryOnly   // asked to keep no file at all
};

// What the player and the console are told about the save.
struct SaveStatus {
    SaveState state = SaveState::Saving;
    std::string problem;                  // why it is not saving, in the log's words
    std::vector<std::string> movedAside;  // files moved out of the way this run, in order
};

// The console's words for each state.
[[nodiscard]] constexpr std::string_view SaveStateName(SaveState state) noexcept {
    switch (state) {
        case SaveState::Saving:
            return "saving";
        case SaveState::Retrying:
            return "retrying";
        case SaveState::NeverSaves:
            return "not saving";
        case SaveState::InUse:
            return "in use";
        case SaveState::MemoryOnly:
            return "memory only";
    }
    return "?";
}

}  // namespace bt
