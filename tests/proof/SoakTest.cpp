// The soak: a long seeded random session (SoakScript) on the headless game, in one process. It
// fails on a crash or a hang, a sanitizer report, an error log line that is not on the reviewed
// list (soak_allowed_errors.txt), a failed invariant line (soak_invariants.console, console
// `expect`s run every few dozen actions) or memory that keeps growing.
//
// ctest runs a short one; scripts/soak runs hours of game time. Environment:
// BRISKTIDE_SOAK_SECONDS (game seconds, default 600), BRISKTIDE_SOAK_SEED (default 1),
// BRISKTIDE_SOAK_SCENES (':'-separated), BRISKTIDE_SOAK_KEEP=1 keeps the script and logs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "proof/GameProcess.h"
#include "proof/SaveState.h"
#include "proof/SoakScript.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace bt::proof {
namespace {

const fs::path kProofDir = fs::path(bt::test::E2eDir()).parent_path() / "proof";
// Memory may grow this much from the first quarter of the run to the last, and no more.
constexpr double kGrowthFactor = 1.25;
constexpr long kGrowthSlackKiB = 16 * 1024;

double EnvDouble(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtod(text, nullptr) : fallback;
}

std::vector<std::string> SoakScenes() {
    std::vector<std::string> scenes;
    if (const char* list = std::getenv("BRISKTIDE_SOAK_SCENES"); list && *list) {
        std::stringstream in(list);
        for (std::string s; std::getline(in, s, ':');) {
            if (!s.empty()) scenes.push_back(s);
        }
        return scenes;
    }
    for (const char* name : {"Boot", "Merge", "MainMenuScene", "Match1", "Track1"}) {
        if (fs::exists(fs::path(bt::test::AssetsDir()) / "scenes" /
                       (std::string(name) + ".json"))) {
            scenes.emplace_back(name);
        }
    }
    return scenes;
}

// "[error] line 12: ..." is the console's own report on a line of the script.
int ConsoleLineOf(const std::string& error) {
    const std::string prefix = "[error] line ";
    if (error.rfind(prefix, 0) != 0) return -1;
    return std::atoi(error.c_str() + prefix.size());
}

TEST(Soak, RandomPlayKeepsTheGameSound) {
    SoakPlan plan;
    plan.seed = static_cast<unsigned>(EnvDouble("BRISKTIDE_SOAK_SEED", 1));
    plan.gameSeconds = EnvDouble("BRISKTIDE_SOAK_SECONDS", 600);
    plan.scenes = SoakScenes();
    plan.invariantLines = ReadListFile(kProofDir / "soak_invariants.console");
    ASSERT_FALSE(plan.scenes.empty());
    SoakScript script = MakeSoakScript(plan);

    fs::path root = fs::temp_directory_path() /
                    ("bt-soak-" + std::to_string(plan.seed) + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "save");
    SCOPED_TRACE("seed " + std::to_string(plan.seed) + ", files in " + root.string());
    std::vector<std::regex> allowed;
    for (const auto& pattern : ReadListFile(kProofDir / "soak_allowed_errors.txt")) {
        allowed.emplace_back(pattern);
    }

    auto began = std::chrono::steady_clock::now();
    int from = 1;        // the whole script's line the next run starts at
    size_t reached = 0;  // checkpoints passed so far
    int restarts = 0;    // the player quit and the game started again
    int consoleMisses = 0;
    long rssLow = 0, rssHigh = 0;
    for (int run = 0;; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        fs::path file = root / ("run" + std::to_string(run) + ".console");
        {
            std::ofstream out(file);
            if (run == 0) {
                for (const auto& line : script.lines) out << line << '\n';
            } else {
                out << script.From(from, script.checkpoints[reached - 1].scene);
            }
        }
        const int offset = run == 0 ? 0 : from - 2;  // whole-script line = run's line + offset
        LaunchOptions spec{file,
                           root / "save",
                           {},
                           plan.seed,
                           "2026-01-01 12:00:00",
                           {},
                           root / ("run" + std::to_string(run) + ".out"),
                           root / ("run" + std::to_string(run) + ".err"),
                           {}};
        // Under AddressSanitizer freed memory waits in a quarantine of 256 MiB by default, which
        // reads as growth; a small one still catches a use soon after the free.
        if (const char* asan = std::getenv("ASAN_OPTIONS")) {
            spec.environment.push_back(std::string("ASAN_OPTIONS=") + asan +
                                       ":quarantine_size_mb=16");
        } else {
            spec.environment.push_back("ASAN_OPTIONS=quarantine_size_mb=16");
        }
        std::vector<long> rss;
        bool exited = false;
        int code = -1, signal = 0;
        auto runBegan = std::chrono::steady_clock::now();
        // An hour of game time plays in well under a minute; far slower than that is a hang.
        auto timeout =
            std::chrono::milliseconds(static_cast<long>(120'000 + plan.gameSeconds * 100));
        {
            GameProcess game(spec);
            while (game.Running() && std::chrono::steady_clock::now() - runBegan < timeout) {
                if (auto kib = game.RssKiB()) rss.push_back(*kib);
                std::this_thread::sleep_for(20ms);
            }
            ASSERT_FALSE(game.Running()) << "the game hangs (no end after the timeout)";
            exited = game.Exited();
            code = game.ExitCode();
            signal = game.Signal();
        }
        std::string err = ReadFile(spec.errFile);
        ASSERT_TRUE(exited) << "the game died of signal " << signal << "\n" << err;
        EXPECT_LE(code, 1);
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
        EXPECT_EQ(err.find("runtime error:"), std::string::npos) << err;

        // Error lines: the reviewed ones pass, a failed invariant or anything else fails.
        std::istringstream lines(err);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("[error]", 0) != 0) continue;
            int scriptLine = ConsoleLineOf(line);
            if (scriptLine > 0) {
                EXPECT_EQ(script.invariantLineNumbers.count(scriptLine + offset), 0u)
                    << "invariant: " << line;
                ++consoleMisses;
                continue;
            }
            bool ok = std::any_of(allowed.begin(), allowed.end(),
                                  [&](const std::regex& r) { return std::regex_search(line, r); });
            EXPECT_TRUE(ok) << "an error not on tests/proof/soak_allowed_errors.txt: " << line;
        }
        if (HasFailure()) return;

        // Memory within one run: its last quarter against its second. The first quarter is the
        // start itself (a short run spends it loading the scenes), which is no growth.
        if (rss.size() >= 8) {
            size_t quarter = rss.size() / 4;
            long early = *std::max_element(rss.begin() + quarter, rss.begin() + 2 * quarter);
            long late = *std::max_element(rss.end() - quarter, rss.end());
            EXPECT_LE(late, static_cast<long>(early * kGrowthFactor) + kGrowthSlackKiB)
                << "memory grows: " << early << " KiB early, " << late << " KiB late";
            rssLow = rssLow == 0 ? early : std::min(rssLow, early);
            rssHigh = std::max(rssHigh, late);
        }

        // How far it got: one answer per checkpoint passed.
        std::istringstream out(ReadFile(spec.outFile));
        size_t answers = 0;
        for (std::string line; std::getline(out, line);) {
            if (!line.empty() && line[0] != '[') ++answers;  // "[level] text" is a `log` line
        }
        reached += answers;
        if (reached >= script.checkpoints.size()) break;
        // The player quit: start again after the next checkpoint, so the same quit is not
        // repeated for ever.
        ++restarts;
        ASSERT_LT(restarts, 500) << "the game quits all the time";
        ++reached;
        if (reached >= script.checkpoints.size()) break;
        from = script.checkpoints[reached - 1].line + 1;
    }
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    RecordProperty("restarts", restarts);

    SaveRead save = ReadSaveState(root / "save");
    EXPECT_TRUE(save.ok) << save.error;

    std::printf(
        "[ soak     ] seed %u: %.0f s of game time in %.1f s, %d restarts after a quit, "
        "%d console misses, memory %ld..%ld KiB\n",
        plan.seed, script.gameSeconds, took, restarts, consoleMisses, rssLow, rssHigh);
    const char* keep = std::getenv("BRISKTIDE_SOAK_KEEP");
    if (!HasFailure() && !(keep && *keep == '1')) fs::remove_all(root);
}

}  // namespace
}  // namespace bt::proof
