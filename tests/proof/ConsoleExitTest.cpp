// What a headless run says and returns when something is wrong: a bad flag, a command that
// cannot run, a scene file that cannot be read, a save that could not be written. Each case is
// a real run of the game binary; what it must print, exit with and say on standard error.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "platform/runtime/Assets.h"
#include "proof/GameProcess.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace bt::proof {
namespace {

struct ExitCase {
    const char* name;
    std::vector<std::string> flags;
    std::string script;
    int exitCode;
    std::string out;                 // standard output, exactly
    std::vector<std::string> saids;  // each must be on standard error
    std::string saidOnce;            // must be on standard error exactly once ("" for none)
    bool brokenScene = false;        // run on a copy of assets/ with scenes/Broken.json
    bool unusableFolder = false;     // the save folder cannot be made (a file stands in its way)
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class ConsoleExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ConsoleExitTest, SaysWhatWentWrongAndExitsWithIt) {
    const ExitCase& c = GetParam();
    fs::path root = fs::temp_directory_path() /
                    ("bt-exit-" + std::string(c.name) + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    LaunchOptions spec;
    spec.script = root / "run.console";
    std::ofstream(spec.script) << c.script;
    spec.saveDir = root / "save";
    if (c.unusableFolder) {
        std::ofstream(root / "blocker") << "a file, not a folder";
        spec.saveDir = root / "blocker" / "save";
    }
    spec.extraFlags = c.flags;
    spec.outFile = root / "out.txt";
    spec.errFile = root / "err.txt";
    if (c.brokenScene) {
        fs::copy(Assets::Root(), root / "assets", fs::copy_options::recursive);
        // The scene fuzzer's find: a name of the wrong JSON kind.
        std::ofstream(root / "assets" / "scenes" / "Broken.json")
            << R"({"objects": [{"id": 1, "name": "Ok"}, {"id": 2, "name": null}]})";
        spec.environment = {"BRISKTIDE_ASSETS=" + (root / "assets").string()};
    }
    {
        GameProcess game(spec);
        ASSERT_TRUE(game.Wait(120s));
        ASSERT_TRUE(game.Exited()) << "died of signal " << game.Signal();
        EXPECT_EQ(game.ExitCode(), c.exitCode) << ReadFile(spec.errFile);
    }
    const std::string err = ReadFile(spec.errFile);
    EXPECT_EQ(ReadFile(spec.outFile), c.out) << err;
    for (const auto& said : c.saids)
        EXPECT_NE(err.find(said), std::string::npos) << said << "\n" << err;
    if (!c.saidOnce.empty()) {
        EXPECT_EQ(Count(err, c.saidOnce), 1u) << err;
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ConsoleExitTest,
    ::testing::Values(
        ExitCase{"DtNaN", {"--dt", "NaN"}, "echo ran\n", 2, "", {"--dt wants seconds"}, ""},
        ExitCase{"DtInfinity", {"--dt", "inf"}, "echo ran\n", 2, "", {"--dt wants seconds"}, ""},
        // 4e7 s are 2.4e9 frames at 1/60 s: more than a count of frames holds.
        ExitCase{"WaitTooLong",
                 {},
                 "store set int Probe 1\nwait 4e7\necho after\nstore get Probe\n",
                 1,
                 "after\nint 1\n",
                 {"line 2: wait 4e7", "no frames run"},
                 ""},
        ExitCase{"WaitTooLongForATinyDt",
                 {"--dt", "1e-6"},
                 "wait 3000\necho after\n",
                 1,
                 "after\n",
                 {"line 1: wait 3000"},
                 ""},
        ExitCase{"SceneWithANullName",
                 {},
                 "scene Boot\nscene Broken\necho after\nscenes\n",
                 1,
                 "after\nBoot\n",
                 {"line 2: scenes/Broken.json: object 2: field 'name': expected a text"},
                 "",
                 true},
        // Read every frame, reported once: in the tutorial's first step nothing earns, so the
        // text stays as it is.
        ExitCase{"UnreadableCashText",
                 {},
                 "store set text currentCash \"NaN\"\nscene Merge\nwait 3\n"
                 "store get currentCash\n",
                 0,
                 "text \"NaN\"\n",
                 {},
                 "\"currentCash\" holds \"NaN\", which is no amount"},
        ExitCase{"ChangesNotSaved",
                 {},
                 "store set int Probe 1\nwait 2\n",
                 1,
                 "",
                 {"this game's changes could not be saved"},
                 "",
                 false,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::proof
