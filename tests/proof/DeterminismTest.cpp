// The same script, seed and clock give the same save, byte for byte in its prefs rows. The
// hash below pins the whole-game result: change it only in a commit that says why the game's
// behaviour changed (then run scripts/make_playthrough and paste the figure this test prints).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "GameProcess.h"
#include "SaveState.h"
#include "support/TestPaths.h"

namespace bt::proof {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kPlaythroughPrefsHash = 233521574270924736ull;

std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string PlayOnce(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    LaunchOptions spec;
    spec.script = fs::path(bt::test::E2eDir()) / "playthrough.console";
    spec.saveDir = folder / "save";
    spec.extraFlags = GameProcess::ScriptFlags(spec.script);
    spec.outFile = folder / "out.txt";
    spec.errFile = folder / "err.txt";
    GameProcess game(spec);
    EXPECT_TRUE(game.Wait(std::chrono::seconds(120)));
    EXPECT_TRUE(game.Exited() && game.ExitCode() == 0) << "see " << spec.errFile;
    SaveRead save = ReadSaveState(spec.saveDir);
    EXPECT_TRUE(save.ok) << save.error;
    return save.state;
}

TEST(Determinism, ThePlaythroughLeavesTheSameSaveEveryTime) {
    fs::path base =
        fs::temp_directory_path() / ("brisktide-determinism-" + std::to_string(::getpid()));
    std::string first = PlayOnce(base / "a");
    std::string second = PlayOnce(base / "b");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    std::uint64_t hash = Fnv1a(first);
    EXPECT_EQ(hash, kPlaythroughPrefsHash) << "prefs table hash is " << hash;
    fs::remove_all(base);
}

}  // namespace
}  // namespace bt::proof
