// How a running game ends when it is told to from outside: a stop signal is a quit (the quit
// hooks run, the save commits, the exit code is the script's), a second game on the same save
// folder is turned away while the first plays on, and a killed game's next start measures the
// time away from its last save.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "proof/GameProcess.h"
#include "proof/SaveState.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace bt::proof {
namespace {

// A merge scene past its tutorial, ready to play; QUITE is the stored time of leaving.
std::string MergeStart(const std::string& quite) {
    return "store set int CurrentStep 8\n"
           "store set int IsTutorialCompleted 1\n"
           "store set int IsRaceTutorialReadyToShow 1\n"
           "store set int IsRaceTutorialCompleted 1\n"
           "store set text minimumRevenue \"10\"\n"
           "store set text QuiteTime \"" +
           quite +
           "\"\n"
           "scene Boot\n"
           "click @Canvas/ConsentPanel/AcceptButton\n"
           "wait 6\n";
}

class Folder {
  public:
    explicit Folder(const std::string& name)
        : root_(fs::temp_directory_path() /
                ("bt-stop-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~Folder() {
        std::error_code ec;
        if (!::testing::Test::HasFailure()) fs::remove_all(root_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    [[nodiscard]] const fs::path& Root() const { return root_; }

    LaunchOptions Spec(const std::string& name, const std::string& script) const {
        LaunchOptions spec;
        spec.script = root_ / (name + ".console");
        std::ofstream(spec.script) << script;
        spec.saveDir = root_ / "save";
        spec.outFile = root_ / (name + ".out");
        spec.errFile = root_ / (name + ".err");
        return spec;
    }

  private:
    fs::path root_;
};

// Waits until FILE holds TEXT (the game's `echo` markers); false after the timeout.
bool WaitForText(const fs::path& file, const std::string& text, GameProcess& game,
                 std::chrono::seconds timeout = 120s) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
        if (ReadFile(file).find(text) != std::string::npos) return true;
        if (!game.Running()) return ReadFile(file).find(text) != std::string::npos;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// The value column of KEY in a save state ("" when absent).
std::string ValueOf(const std::string& state, const std::string& key) {
    std::string marker = "\t" + key + "\t";
    size_t at = state.find(marker);
    if (at == std::string::npos) return "";
    at += marker.size();
    return state.substr(at, state.find('\n', at) - at);
}

// --- stop signals

enum class Driver { HeadlessScript, HeadlessStandardInput, WindowedScript };

struct StopCase {
    const char* name;
    int signal;
    Driver driver;
    bool failedCommand;  // a command failed before the signal: the exit code is 1
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StopSignalTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopSignalTest, IsAQuitThatSaves) {
    const StopCase& c = GetParam();
    Folder folder(c.name);
    std::string script = MergeStart("01/01/2026 11:50:02");
    if (c.failedCommand) script += "get NoSuchComponent.field\n";
    script += "store set int ProbeBeforeStop 7\necho ready\n";
    // Long enough that only the signal can end it; no paced commit before the signal.
    script += c.driver == Driver::HeadlessStandardInput ? "" : "wait 100000\n";
    LaunchOptions spec = folder.Spec("game", script);
    if (c.driver == Driver::HeadlessStandardInput) spec.standardInput = ReadFile(spec.script);
    if (c.driver == Driver::WindowedScript) {
        spec.headless = false;
        spec.environment = {"SDL_VIDEODRIVER=offscreen"};
    }
    GameProcess game(spec);
    ASSERT_TRUE(WaitForText(spec.outFile, "ready", game)) << ReadFile(spec.errFile);
    game.SendSignal(c.signal);
    ASSERT_TRUE(game.Wait(60s)) << "still running after the signal";
    EXPECT_TRUE(game.Exited()) << "ended by signal " << game.Signal();
    EXPECT_EQ(game.ExitCode(), c.failedCommand ? 1 : 0) << ReadFile(spec.errFile);

    SaveRead save = ReadSaveState(spec.saveDir);
    ASSERT_TRUE(save.ok) << save.error;
    EXPECT_EQ(ValueOf(save.state, "ProbeBeforeStop"), "7") << "the last changes were lost";
    // The quit hooks ran: the time of leaving is the time the signal came, not the old one.
    EXPECT_NE(ValueOf(save.state, "QuiteTime"), "01/01/2026 11:50:02") << save.state;
    EXPECT_FALSE(ValueOf(save.state, "QuiteTime").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StopSignalTest,
    ::testing::Values(StopCase{"Term", SIGTERM, Driver::HeadlessScript, false},
                      StopCase{"Int", SIGINT, Driver::HeadlessScript, false},
                      StopCase{"Hup", SIGHUP, Driver::HeadlessScript, false},
                      StopCase{"TermAfterAFailedCommand", SIGTERM, Driver::HeadlessScript, true},
                      StopCase{"TermWhileReadingStandardInput", SIGTERM,
                               Driver::HeadlessStandardInput, false},
                      StopCase{"TermWindowedScript", SIGTERM, Driver::WindowedScript, false},
                      StopCase{"IntWindowedScript", SIGINT, Driver::WindowedScript, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- one game per save folder

TEST(SaveFolderLock, ASecondGameIsTurnedAwayWhileTheFirstPlaysOn) {
    Folder folder("second");
    LaunchOptions firstSpec =
        folder.Spec("first", "store set int Coins 5\necho ready\nwait 100000\n");
    GameProcess first(firstSpec);
    ASSERT_TRUE(WaitForText(firstSpec.outFile, "ready", first)) << ReadFile(firstSpec.errFile);

    LaunchOptions secondSpec = folder.Spec("second", "store set int Coins 900\napp quit\n");
    GameProcess second(secondSpec);
    ASSERT_TRUE(second.Wait(60s));
    EXPECT_TRUE(second.Exited());
    EXPECT_NE(second.ExitCode(), 0);
    EXPECT_NE(ReadFile(secondSpec.errFile).find("in use by another running game"),
              std::string::npos)
        << ReadFile(secondSpec.errFile);
    EXPECT_TRUE(first.Running()) << "the first game plays on";

    first.SendSignal(SIGTERM);
    ASSERT_TRUE(first.Wait(60s));
    EXPECT_EQ(first.ExitCode(), 0);
    SaveRead save = ReadSaveState(firstSpec.saveDir);
    EXPECT_EQ(ValueOf(save.state, "Coins"), "5");
}

// --- time away after a kill

// Away 10 minutes (left 11:50, back 12:00), the reward claimed, 20 minutes of play, killed;
// back at 12:40: 20 minutes away, not the 50 since the last recorded leaving.
TEST(TimeAway, AKilledGameCountsFromItsLastSave) {
    Folder folder("away");
    LaunchOptions play = folder.Spec("play", MergeStart("01/01/2026 11:50:00") +
                                                 "call CashRewardController.OnClickCloseBtn\n"
                                                 "wait 1200\necho played\n");
    // Fed on standard input, the console then waits for a next line: no frame runs past 12:20.
    play.standardInput = ReadFile(play.script);
    play.extraFlags = {"--dt", "0.1"};
    {
        GameProcess game(play);
        ASSERT_TRUE(WaitForText(play.outFile, "played", game)) << ReadFile(play.errFile);
        // The frames ran far faster than real time: give the writer a moment to land the
        // commits it was handed (no frame runs meanwhile), so the kill finds 12:20's state.
        std::this_thread::sleep_for(1s);
        game.Kill();
    }
    SaveRead killed = ReadSaveState(play.saveDir);
    ASSERT_TRUE(killed.ok) << killed.error;
    EXPECT_EQ(ValueOf(killed.state, "QuiteTime"), "01/01/2026 11:50:00")
        << "the kill wrote nothing";

    LaunchOptions back =
        folder.Spec("back", "scene Boot\nwait 6\nget CashRewardController.rewardCashTextAmount\n");
    back.clock = "2026-01-01 12:40:00";
    GameProcess game(back);
    ASSERT_TRUE(game.Wait(120s));
    ASSERT_EQ(game.ExitCode(), 0) << ReadFile(back.errFile);
    double offered = std::stod(ReadFile(back.outFile));
    double away = offered / (10 * 1.5);
    EXPECT_GT(away, 20 * 60 - 60) << "offered " << offered;
    EXPECT_LT(away, 20 * 60 + 60) << "offered " << offered << ": counted the time played as away";
}

}  // namespace
}  // namespace bt::proof
