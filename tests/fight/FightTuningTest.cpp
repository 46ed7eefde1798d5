// The first three fights played through the console from the loadout a new player has when the
// fight button first shows (the second level of each part), ten seeds each: with the arrow
// released in the middle of the bar they are won, with a release at a random point of the
// green zone about half the time. Each seed's wins are printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "fight/ConsoleSession.h"

namespace bt::test {
namespace {

constexpr int kSeeds = 10;
constexpr int kFights = 3;
constexpr int kLoadoutIndex = 2;  // every slot one merge above the first level

enum class Release { Middle, RandomInGreen };

// The green zone is the middle fifth of the bar: a power factor from 0.9 to 1.
constexpr double kGreenLowestFactor = 0.9;

class FightPlayer {
  public:
    FightPlayer(unsigned seed, Release release)
        : game_(seed, "2026-01-01 12:00:00"), rng_(seed), release_(release) {}

    // Wins of the first three fights, each entered from the merge scene.
    int PlayFirstFights() {
        for (const char* line :
             {"ads appopen fill off", "ads interstitial fill off",
              "store set int ConsentFormShown 1", "store set int CurrentStep 8",
              "store set int IsTutorialCompleted 1", "store set int IsRaceTutorialReadyToShow 1"}) {
            game_.Run(line);
        }
        for (const char* key : {"PlayerCapPartToIndex", "PlayerDumbBellsPartToIndex",
                                "PlayerTreadMillsPartToIndex"}) {
            game_.Run(std::string("store set int ") + key + " " + std::to_string(kLoadoutIndex));
        }
        game_.Run("scene Boot");
        game_.Run("wait 4");
        int wins = 0;
        for (int fight = 0; fight < kFights; ++fight) {
            game_.Run("store set int CanRace 1");
            game_.Run("scene Merge");
            game_.Run("click RaceManager.raceButton");
            game_.Run("click @Canvas/FightPanel/AcceptButton");
            game_.Run("frames 3");
            const int outcome = PlayOneFight();
            if (outcome < 0) return -1;
            wins += outcome;
        }
        return game_.Failed() ? -1 : wins;
    }

  private:
    // 1 won, 0 lost, -1 the fight never ended.
    int PlayOneFight() {
        for (int turn = 0; turn < 200 && !game_.Failed(); ++turn) {
            if (game_.Value("active @Canvas/LevelCompleteUI") == "true") return 1;
            if (game_.Value("active @Canvas/LevelFailUI") == "true") return 0;
            if (game_.Value("get @PlayerFighter.allowSlap") == "true" &&
                game_.Value("get @PlayerFighter.isMyTurn") == "true") {
                Slap();
                game_.Run("wait 1");
            } else {
                game_.Run("wait 0.25");
            }
        }
        return -1;
    }

    // Follows the sweeping bar frame by frame and lets go where this player aims. A release
    // stops the bar where it stood on the frame before it, so the aim is judged on what shows.
    void Slap() {
        const double target = release_ == Release::Middle ? 1.0
                                                          : std::uniform_real_distribution<double>(
                                                                kGreenLowestFactor, 1.0)(rng_);
        game_.Run("press 540 1900");
        double previous = Factor();
        bool nextFrame = false;
        for (int frame = 0; frame < 600 && !game_.Failed(); ++frame) {
            game_.Run("frames 1");
            const double now = Factor();
            if (nextFrame) break;
            const bool rising = now > previous;
            const double next = now + (now - previous);  // the arrow moves evenly within a sweep
            previous = now;
            if (!rising) continue;
            // The aim lies between this frame and the next, or the middle does (the factor
            // turns down past it): let go on the nearer of the two.
            const bool pastMiddle = next > 1.0;
            const double after = pastMiddle ? 2.0 - next : next;
            if (now >= target) break;
            if (pastMiddle || after >= target) {
                if (std::abs(now - target) <= std::abs(after - target)) break;
                nextFrame = true;
            }
        }
        game_.Run("release 540 1900");
        game_.Run("frames 1");
        factors_.push_back(Factor());
    }

  public:
    std::vector<double> factors_;  // every slap's power factor

  private:
    double Factor() { return std::stod("0" + game_.Value("get @PlayerBar.currentTForPower")); }

    ConsoleSession game_;
    std::mt19937 rng_;
    Release release_;
};

int SeedsWonOutright(Release release, const char* name) {
    int seeds = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        FightPlayer player(seed, release);
        const int wins = player.PlayFirstFights();
        double lowest = 1;
        for (double f : player.factors_) lowest = std::min(lowest, f);
        std::printf("%s seed %u: %d of %d fights won (%zu slaps, lowest factor %.3f)\n", name, seed,
                    wins, kFights, player.factors_.size(), lowest);
        EXPECT_GE(wins, 0) << "seed " << seed << ": a fight did not end";
        if (wins == kFights) ++seeds;
    }
    std::printf("%s: all three won in %d of %d seeds\n", name, seeds, kSeeds);
    return seeds;
}

TEST(FightTuning, PerfectTimingWinsTheFirstFights) {
    EXPECT_GE(SeedsWonOutright(Release::Middle, "middle"), 9);
}

TEST(FightTuning, ARandomReleaseInTheGreenWinsAboutHalfTheTime) {
    const int seeds = SeedsWonOutright(Release::RandomInGreen, "green");
    EXPECT_GE(seeds, 3);
    EXPECT_LE(seeds, 7);
}

}  // namespace
}  // namespace bt::test
