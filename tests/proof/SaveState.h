#pragma once
// A save's prefs table as one canonical text, the same form the store's commit trace writes
// (BRISKTIDE_COMMIT_TRACE): "type<TAB>key<TAB>value" per row in key order.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bt::proof {

struct SaveRead {
    bool ok = false;    // false: the file is not a readable save (error says why)
    std::string state;  // "" for a save with no rows (or no file yet)
    std::string error;
};

// Reads DIR/save.db as the game's next start would find it: a copy of the file and its
// write-ahead log, so the folder itself is left exactly as the kill left it.
[[nodiscard]] SaveRead ReadSaveState(const std::filesystem::path& dir);

// The states in a commit trace, in commit order (a state cut off at the end is dropped).
[[nodiscard]] std::vector<std::string> ReadCommitTrace(const std::filesystem::path& file);

// Copies every file of a save folder into an empty folder.
void CopySaveFolder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace bt::proof
