// What the game does with inputs from outside that would kill it or run unbounded: an output
// that goes away, settings files that never end, a script that is a folder, a race too big for
// its grid, and a windowed run whose save could not be written.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/store/StoreTestSupport.h"
#include "proof/GameProcess.h"
#include "proof/SaveState.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace bt::proof {
namespace {

// A temporary folder for one run: its script, its output and its save.
class Folder {
  public:
    [[nodiscard]] const fs::path& Root() const { return dir_.Path(); }

    // A headless (or windowed, offscreen) run of SCRIPT on this folder's save.
    LaunchOptions Spec(const std::string& script, std::vector<std::string> flags = {}) const {
        LaunchOptions spec;
        spec.script = Root() / "game.console";
        std::ofstream(spec.script) << script;
        spec.saveDir = Root() / "save";
        spec.outFile = Root() / "game.out";
        spec.errFile = Root() / "game.err";
        spec.extraFlags = std::move(flags);
        return spec;
    }

  private:
    test::TempDir dir_;
};

// Piped into `head -1`, the game finds its output gone after the first line: a quit that saves
// what came before, exit 0, never SIGPIPE.
TEST(ProcessInput, AClosedStandardOutputIsAQuitThatSaves) {
    Folder folder;
    std::string script = "echo first\nstore set int ProbeBeforeClose 7\n";
    // Far more than a pipe holds, so the writes meet the closed end.
    for (int i = 0; i < 20000; ++i) script += "echo " + std::string(100, 'x') + "\n";
    LaunchOptions spec = folder.Spec(script);
    const fs::path rc = folder.Root() / "rc";
    const std::string command =
        "( '" + GameProcess::Binary().string() + "' --headless --save-dir '" +
        spec.saveDir.string() + "' --script '" + spec.script.string() +
        "' 2>/dev/null; echo $? > '" + rc.string() + "' ) | head -1 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFile(rc), "0\n") << "141 is death by SIGPIPE";
    SaveRead save = ReadSaveState(spec.saveDir);
    ASSERT_TRUE(save.ok) << save.error;
    EXPECT_NE(save.state.find("\tProbeBeforeClose\t7\n"), std::string::npos) << save.state;
}

struct BadInput {
    const char* name;
    std::vector<std::string> flags;
    std::string script;
    int exitCode;
    const char* says;  // on standard error
};

void PrintTo(const BadInput& c, std::ostream* os) {
    *os << c.name;
}

// The start that fetches the remote settings.
const char* const kBoot = "scene Boot\nclick @Canvas/ConsentPanel/AcceptButton\nwait 6\n";

class ProcessBadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(ProcessBadInputTest, IsRefusedWithAMessageAndEndsPromptly) {
    const BadInput& c = GetParam();
    Folder folder;
    // A settings file far past what any holds, without costing the disk.
    const fs::path huge = folder.Root() / "huge.json";
    std::ofstream(huge) << "{";
    fs::resize_file(huge, 1ull << 30);
    std::vector<std::string> flags;
    for (std::string flag : c.flags) {
        if (flag == "HUGE") flag = huge.string();
        if (flag == "FOLDER") flag = folder.Root().string();
        flags.push_back(flag);
    }
    LaunchOptions spec = folder.Spec(c.script, flags);
    if (c.script == "FOLDER") spec.script = folder.Root();
    GameProcess game(spec);
    ASSERT_TRUE(game.Wait(120s)) << "still running";
    EXPECT_TRUE(game.Exited()) << "ended by signal " << game.Signal();
    EXPECT_EQ(game.ExitCode(), c.exitCode) << ReadFile(spec.errFile);
    EXPECT_NE(ReadFile(spec.errFile).find(c.says), std::string::npos) << ReadFile(spec.errFile);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ProcessBadInputTest,
    ::testing::Values(
        BadInput{"RemoteConfigDevice",
                 {"--remote-config", "/dev/zero"},
                 kBoot,
                 0,
                 "/dev/zero cannot be read (not a regular file)"},
        BadInput{"RemoteConfigHuge", {"--remote-config", "HUGE"}, kBoot, 0, "longer than 4 MiB"},
        BadInput{
            "AdsSettingsDevice", {"--ads", "/dev/zero"}, "frames 5\n", 0, "not a regular file"},
        BadInput{"ScriptIsAFolder", {}, "FOLDER", 2, "cannot read script"},
        BadInput{"RaceTooBigForItsGrid", {}, "race quick 100000\n", 1, "AI cars at most"}),
    [](const auto& info) { return std::string(info.param.name); });

// Root writes anywhere, so the save folder is blocked by a file standing where it must be.
TEST(ProcessInput, AWindowedRunWhoseSaveWasNeverWrittenExitsOne) {
    Folder folder;
    LaunchOptions spec = folder.Spec("store set int coins 5\nframes 3\n");
    std::ofstream(folder.Root() / "blocked") << "a file, not a folder";
    spec.saveDir = folder.Root() / "blocked" / "save";
    spec.headless = false;
    spec.environment = {"SDL_VIDEODRIVER=offscreen"};
    GameProcess game(spec);
    ASSERT_TRUE(game.Wait(120s));
    EXPECT_TRUE(game.Exited()) << "ended by signal " << game.Signal();
    EXPECT_EQ(game.ExitCode(), 1) << ReadFile(spec.errFile);
    EXPECT_NE(ReadFile(spec.errFile).find("could not be saved"), std::string::npos);
}

}  // namespace
}  // namespace bt::proof
