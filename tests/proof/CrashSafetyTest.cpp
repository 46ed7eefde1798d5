// The game killed with SIGKILL at random moments of a console script, over and over on the same
// save. After every kill the save must be exactly one of the states that run committed (or the
// one it started from), and the next start must open it and play on.
//
// Each run records every state it commits (BRISKTIDE_COMMIT_TRACE); for short scripts every
// killed run is also checked against an uninterrupted run from the same save, so the recorded
// states are the ones the game commits when nothing goes wrong. For long scripts that check
// runs for the first start only.
//
// Environment: BRISKTIDE_PROOF_SCRIPTS (':'-separated console scripts; default
// tests/e2e/playthrough.console when it exists, else merge_drag and boot_consent),
// BRISKTIDE_PROOF_KILLS (per script, default 50), BRISKTIDE_PROOF_SEED (kill times).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "proof/GameProcess.h"
#include "proof/SaveState.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace bt::proof {
namespace {

constexpr auto kRunTimeout = 300s;
// Below this an uninterrupted run is cheap enough to repeat for every kill.
constexpr auto kReferenceEveryKill = 500ms;

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtol(text, nullptr, 10);
}

std::vector<std::string> ProofScripts() {
    std::vector<std::string> scripts;
    if (const char* list = std::getenv("BRISKTIDE_PROOF_SCRIPTS"); list && *list) {
        std::string all = list;
        for (size_t at = 0; at <= all.size();) {
            size_t end = std::min(all.find(':', at), all.size());
            if (end > at) scripts.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        return scripts;
    }
    fs::path e2e = bt::test::E2eDir();
    if (fs::exists(e2e / "playthrough.console")) return {(e2e / "playthrough.console").string()};
    return {(e2e / "merge_drag.console").string(), (e2e / "boot_consent.console").string()};
}

// What a start of the game says when it cannot use the save as it found it.
bool SaveComplaint(const std::string& err) {
    return err.find("damaged") != std::string::npos ||
           err.find("cannot be opened") != std::string::npos ||
           err.find("cannot be used") != std::string::npos ||
           err.find("cannot be read") != std::string::npos ||
           err.find("could not be saved") != std::string::npos;
}

bool SanitizerReport(const std::string& err) {
    return err.find("AddressSanitizer") != std::string::npos ||
           err.find("runtime error:") != std::string::npos ||
           err.find("LeakSanitizer") != std::string::npos;
}

class Workspace {
  public:
    explicit Workspace(const std::string& name) {
        root_ = fs::temp_directory_path() / ("bt-proof-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~Workspace() {
        std::error_code ec;
        if (!::testing::Test::HasFailure()) fs::remove_all(root_, ec);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    [[nodiscard]] fs::path operator/(const std::string& part) const { return root_ / part; }
    [[nodiscard]] const fs::path& Root() const { return root_; }

  private:
    fs::path root_;
};

struct Uninterrupted {
    std::vector<std::string> states;
    std::chrono::duration<double> took{};
    bool ended = false;  // on its own, with no signal
    int exitCode = -1;
    std::string err;
};

// The script once, to its end, on a copy of SAVE.
Uninterrupted RunUninterrupted(const Workspace& ws, const fs::path& script, const fs::path& save) {
    fs::path copy = ws / "reference";
    CopySaveFolder(save, copy);
    LaunchOptions spec{script,
                       copy,
                       GameProcess::ScriptFlags(script),
                       1,
                       "2026-01-01 12:00:00",
                       ws / "reference.trace",
                       ws / "reference.out",
                       ws / "reference.err",
                       {}};
    fs::remove(spec.commitTrace);
    auto began = std::chrono::steady_clock::now();
    Uninterrupted run;
    {
        GameProcess game(spec);
        game.Wait(kRunTimeout);
        run.ended = game.Exited();
        run.exitCode = game.ExitCode();
    }
    run.took = std::chrono::steady_clock::now() - began;
    run.states = ReadCommitTrace(spec.commitTrace);
    run.err = ReadFile(spec.errFile);
    return run;
}

bool IsPrefix(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

class CrashSafety : public ::testing::TestWithParam<std::string> {};

TEST_P(CrashSafety, EveryKillLeavesACommittedStateAndTheGamePlaysOn) {
    const fs::path script = GetParam();
    ASSERT_TRUE(fs::exists(script)) << script;
    const long kills = EnvNumber("BRISKTIDE_PROOF_KILLS", 50);
    std::mt19937 random(static_cast<unsigned>(EnvNumber("BRISKTIDE_PROOF_SEED", 11)));
    Workspace ws(script.stem().string());
    const fs::path save = ws / "save";
    fs::create_directories(save);

    Uninterrupted first = RunUninterrupted(ws, script, save);
    ASSERT_TRUE(first.ended && first.exitCode == 0) << "the script fails even uninterrupted:\n"
                                                    << first.err;
    ASSERT_FALSE(first.states.empty()) << "the script commits nothing: no kill can test a commit";
    const bool referenceEveryKill = first.took < kReferenceEveryKill;
    // Kill times spread over a whole run; the shortest run seen so far, as later runs are
    // quicker (warm caches) and a kill after the end tests nothing.
    double runSeconds = first.took.count();

    int landedMidRun = 0;     // kills after the run's first commit
    int endedBeforeKill = 0;  // runs that were over when the kill came
    for (long round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1) + " of " + std::to_string(kills));
        SaveRead start = ReadSaveState(save);
        ASSERT_TRUE(start.ok) << start.error;
        std::vector<std::string> expected = first.states;
        if (round > 0 && referenceEveryKill) {
            Uninterrupted reference = RunUninterrupted(ws, script, save);
            ASSERT_TRUE(reference.ended)
                << "an uninterrupted run from this save ended by signal " << reference.err;
            ASSERT_FALSE(SanitizerReport(reference.err)) << reference.err;
            expected = reference.states;
            runSeconds = std::min(runSeconds, reference.took.count());
        }

        LaunchOptions spec{script,
                           save,
                           GameProcess::ScriptFlags(script),
                           1,
                           "2026-01-01 12:00:00",
                           ws / "run.trace",
                           ws / "run.out",
                           ws / "run.err",
                           {}};
        fs::remove(spec.commitTrace);
        bool endedNow = false;
        auto delay = std::chrono::duration<double>(
            std::uniform_real_distribution<double>(0.0, runSeconds)(random));
        {
            GameProcess game(spec);
            std::this_thread::sleep_for(delay);
            game.Kill();
            endedNow = game.Exited();
            if (game.Exited()) {
                ++endedBeforeKill;
                ASSERT_LE(game.ExitCode(), 1) << ReadFile(spec.errFile);
            }
            ASSERT_TRUE(game.Exited() || game.Signal() == SIGKILL)
                << "died of signal " << game.Signal() << "\n"
                << ReadFile(spec.errFile);
        }
        std::string err = ReadFile(spec.errFile);
        ASSERT_FALSE(SaveComplaint(err)) << "the game could not use the save it found:\n" << err;
        ASSERT_FALSE(SanitizerReport(err)) << err;

        std::vector<std::string> committed = ReadCommitTrace(spec.commitTrace);
        if (round == 0 || referenceEveryKill) {
            ASSERT_TRUE(IsPrefix(committed, expected))
                << "the killed run committed states an uninterrupted run does not";
        }
        SaveRead after = ReadSaveState(save);
        ASSERT_TRUE(after.ok) << "the save is unreadable after the kill: " << after.error;
        bool known = after.state == start.state ||
                     std::find(committed.begin(), committed.end(), after.state) != committed.end();
        ASSERT_TRUE(known) << "after a kill " << delay.count() << " s in, the save holds:\n"
                           << after.state << "which no commit of that run held";
        for (const auto& entry : fs::directory_iterator(save)) {
            ASSERT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << entry.path();
        }
        if (!committed.empty() && !endedNow) ++landedMidRun;
    }

    // The last save starts and the script plays through to its end.
    LaunchOptions spec{script,
                       save,
                       GameProcess::ScriptFlags(script),
                       1,
                       "2026-01-01 12:00:00",
                       ws / "last.trace",
                       ws / "last.out",
                       ws / "last.err",
                       {}};
    SaveRead start = ReadSaveState(save);
    {
        GameProcess game(spec);
        ASSERT_TRUE(game.Wait(kRunTimeout)) << "the game hangs on the save the kills left";
        ASSERT_TRUE(game.Exited()) << "died of signal " << game.Signal();
        EXPECT_LE(game.ExitCode(), 1);
    }
    std::string err = ReadFile(spec.errFile);
    EXPECT_FALSE(SaveComplaint(err)) << err;
    EXPECT_FALSE(SanitizerReport(err)) << err;
    SaveRead last = ReadSaveState(save);
    ASSERT_TRUE(last.ok) << last.error;
    std::vector<std::string> committed = ReadCommitTrace(spec.commitTrace);
    EXPECT_EQ(last.state, committed.empty() ? start.state : committed.back())
        << "a run that ended on its own must leave its last commit";
    RecordProperty("kills", static_cast<int>(kills));
    RecordProperty("killsAfterACommit", landedMidRun);
    std::printf(
        "[ proof    ] %s: %ld kills (%d too late), %d after a commit; "
        "uninterrupted run %.3f s\n",
        script.filename().c_str(), kills, endedBeforeKill, landedMidRun, first.took.count());
}

INSTANTIATE_TEST_SUITE_P(Scripts, CrashSafety, ::testing::ValuesIn(ProofScripts()),
                         [](const auto& info) {
                             std::string name = fs::path(info.param).stem().string();
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace bt::proof
