// A seeded search of many starts for a tutorial that cannot be finished. Each run plays a few
// starts of the real game on one save folder: the remote tutorial steps on, off or failing to
// fetch (chosen per start), random presses of what the screen offers, and an end at a random
// frame: a quit, a pause then a kill, or a kill (often just after a press, mid-effect). After
// every start a copy of its save is played again following only `hint`; it must reach
// "IsTutorialCompleted" 1 within a bounded number of actions.
//
// The game runs in this process (one session per start; a kill keeps only what the store's
// writer had finished, as the file would hold it). ctest runs 60 runs; for a longer search set
// BRISKTIDE_EXPLORER_RUNS (and BRISKTIDE_EXPLORER_SEED for the first seed).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/remoteconfig/RemoteConfigClient.h"
#include "platform/services/Log.h"
#include "support/GameStart.h"

namespace fs = std::filesystem;

namespace bt::test {
namespace {

constexpr int kHintActions = 40;  // a whole tutorial takes about a dozen

int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

enum class Remote { On, Off, Mixed, Failing };

const char* RemoteName(Remote r) {
    switch (r) {
        case Remote::On:
            return "on";
        case Remote::Off:
            return "off";
        case Remote::Mixed:
            return "mixed";
        case Remote::Failing:
            return "failing";
    }
    return "?";
}

class Explorer {
  public:
    Explorer(unsigned seed, fs::path root) : rng_(seed), seed_(seed), root_(std::move(root)) {}

    // Empty when every start could be finished; else what happened, to replay it.
    std::string Run() {
        fs::remove_all(root_);
        fs::path dir = Folder();
        int starts = Pick(2, 5);
        for (int s = 0; s < starts; ++s) {
            Remote remote = RandomRemote();
            Note("start " + std::to_string(s) + " remote " + RemoteName(remote));
            dir = PlayRandomly(dir, remote);
            fs::path copy = Folder();
            fs::copy(dir, copy);
            std::string failure = FollowHints(copy, RandomRemote());
            if (!failure.empty()) return Report(failure);
            fs::remove_all(copy);
        }
        fs::remove_all(root_);
        if (EnvInt("BRISKTIDE_EXPLORER_TRACE", 0)) std::cerr << Report("ended") << '\n';
        return "";
    }

  private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    fs::path Folder() { return root_ / std::to_string(folders_++); }
    void Note(std::string line) { trace_.push_back(std::move(line)); }

    Remote RandomRemote() { return static_cast<Remote>(Pick(0, 3)); }
    void SetRemote(Remote remote) {
        RemoteConfigClient::ResetServer();
        if (remote == Remote::Failing) {
            RemoteConfigClient::SetFetchFailure(true);
            return;
        }
        bool tap = remote == Remote::On || (remote == Remote::Mixed && Chance(0.5));
        bool income = remote == Remote::On || (remote == Remote::Mixed && !tap);
        RemoteConfigClient::SetServerValue("is_tap_tap_tut_on", tap ? "true" : "false");
        RemoteConfigClient::SetServerValue("is_boost_income_tut_on", income ? "true" : "false");
    }

    std::unique_ptr<GameStart> Open(const fs::path& dir, Remote remote) {
        SetRemote(remote);
        clock_ += Chance(0.3) ? Pick(600, 4000) : Pick(1, 60);
        return std::make_unique<GameStart>(dir, static_cast<unsigned>(rng_()), clock_);
    }

    void Do(GameStart& start, const std::string& line) {
        Note("  " + line);
        start.Run(line);
    }

    std::string RandomCell() {
        return "cell " + std::to_string(Pick(0, 4)) + " " + std::to_string(Pick(0, 3));
    }
    // A cell that holds a part, as a player drags; any cell when none does.
    std::string RandomPart(GameStart& start) {
        std::vector<std::string> parts;
        std::istringstream board(start.Run("board"));
        for (std::string line; std::getline(board, line);) {
            size_t comma = line.find(','), blank = line.find(' ');
            if (comma == std::string::npos || blank == std::string::npos) continue;
            std::string what = line.substr(blank + 1);
            if (what == "free" || what == "locked") continue;
            parts.push_back("cell " + line.substr(0, comma) + " " +
                            line.substr(comma + 1, blank - comma - 1));
        }
        if (parts.empty()) return RandomCell();
        return parts[static_cast<size_t>(Pick(0, static_cast<int>(parts.size()) - 1))];
    }

    // One action a player could take: what the hand shows, a press of a control, a drag on the
    // board, a tap on a cell (one to unlock, or one merging) or on nothing, a wait.
    void RandomAction(GameStart& start, bool press) {
        int what = press ? 0 : Pick(0, 9);
        if (Chance(press ? 0.5 : 0.35)) {
            std::string hint = start.Run("hint");
            if (!hint.empty() && (!press || hint.starts_with("tap"))) {
                Do(start, hint);
                Do(start, "frames 2");
                return;
            }
        }
        if (what <= 3) {
            auto taps = start.PressableTaps();
            if (!taps.empty()) {
                Do(start, taps[static_cast<size_t>(Pick(0, static_cast<int>(taps.size()) - 1))]);
                Do(start, "frames 2");
                return;
            }
            what = 4;
        }
        if (what <= 6) {
            int to = Pick(0, 5);
            Do(start, "drag " + RandomPart(start) + " " +
                          (to == 0   ? std::string("character")
                           : to == 1 ? std::string("bin")
                                     : RandomCell()));
        } else if (what == 7) {
            Do(start, Chance(0.5) ? "tap-free" : "tap " + start.Run("screen-of " + RandomCell()));
            Do(start, "frames 2");
        } else {
            Do(start, "wait " + std::to_string(Pick(1, 30) / 10.0));
        }
    }

    // A start of random play that ends at a random moment; the folder the next start opens.
    fs::path PlayRandomly(const fs::path& dir, Remote remote) {
        auto start = Open(dir, remote);
        if (Chance(0.1)) {
            // Killed while the boot scene still runs.
            Do(*start, "scene Boot");
            Do(*start, "frames " + std::to_string(Pick(1, 400)));
        } else {
            start->Boot();
            int actions = Pick(0, 16);
            for (int a = 0; a < actions; ++a) RandomAction(*start, a == actions - 1 && Chance(0.5));
            // Often inside the income effect: its purchase comes 2.6 s after the press, its
            // step 0.4 s later.
            Do(*start, "frames " + std::to_string(Chance(0.4) ? Pick(150, 185) : Pick(0, 240)));
            Note("  at step " + start->Run("store get CurrentStep"));
        }
        switch (Pick(0, 2)) {
            case 0:
                Note("  quit");
                start->Quit();
                return dir;
            case 1:
                Do(*start, "app pause");
                Do(*start, "frames " + std::to_string(Pick(1, 3)));
                [[fallthrough]];
            default: {
                Note("  kill");
                fs::path next = Folder();
                start->Kill(next);
                return next;
            }
        }
    }

    // A start that does only what `hint` shows; empty when the tutorial ends.
    std::string FollowHints(const fs::path& dir, Remote remote) {
        Note(std::string("follow hints, remote ") + RemoteName(remote));
        auto start = Open(dir, remote);
        start->Boot();
        if (start->FollowHints(kHintActions, &trace_)) return "";
        std::string state =
            start->Run("board") + "\nCurrentStep " + start->Run("get TutorialManager.CurrentStep") +
            ", FreeRevenueBoostAllowed " + start->Run("store get FreeRevenueBoostAllowed") +
            ", cash " + start->Run("get CashManager.CurrentCash") + ", remote steps " +
            start->Run("store get IsTapTapTutorialOn") + " / " +
            start->Run("store get IsIncomeTutorialOn");
        start->Quit();
        return "the tutorial did not end in " + std::to_string(kHintActions) +
               " hinted actions:\n" + state;
    }

    std::string Report(const std::string& failure) {
        std::string out = "seed " + std::to_string(seed_) + ": " + failure + "\nplayed:\n";
        for (const auto& line : trace_) out += line + "\n";
        return out;
    }

    std::mt19937 rng_;
    unsigned seed_;
    fs::path root_;
    int folders_ = 0;
    long clock_ = 0;
    std::vector<std::string> trace_;
};

TEST(TutorialExplorer, EveryStartLeavesATutorialThatTheHintsFinish) {
    LogCapture quiet;
    const int runs = EnvInt("BRISKTIDE_EXPLORER_RUNS", 60);
    const unsigned first = static_cast<unsigned>(EnvInt("BRISKTIDE_EXPLORER_SEED", 1));
    fs::path root =
        fs::temp_directory_path() / ("brisktide-explorer-" + std::to_string(::getpid()));
    int failures = 0;
    for (int r = 0; r < runs && failures < 3; ++r) {
        std::string failure = Explorer(first + static_cast<unsigned>(r), root).Run();
        if (!failure.empty()) {
            ++failures;
            ADD_FAILURE() << failure;
        }
    }
    RemoteConfigClient::ResetServer();
    fs::remove_all(root);
}

}  // namespace
}  // namespace bt::test
