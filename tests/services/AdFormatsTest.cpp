// The four advert formats: retry delays, the interstitial countdown and its race-track hold,
// and the app-open advert's cold-start window.

#include <gtest/gtest.h>

#include <cmath>

#include "match/LoadRaceTrack.h"
#include "platform/services/Clock.h"
#include "platform/store/SaveStore.h"
#include "services/BootRig.h"

namespace bt::test {
namespace {

// Checks when advert formats load, retry and show, by stepping a BootRig in 0.01 s frames and
// reading times from its flags and logged lines. Retry delays are the gaps between repeats of one
// load line. Countdown tests store the interval before starting the client, then watch the static
// IsInterShowing flag, which rises a second before the advert opens and which BootRig clears for
// each new rig. App-open tests place the load before or after the merge scene's load, which
// decides between a cold-start show and waiting for a return from pause.
std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> out;
    for (size_t i = 1; i < times.size(); ++i) out.push_back(times[i] - times[i - 1]);
    return out;
}

// One format's retry rule. The load line is searched for in the log, so it must match the
// controller's wording exactly, or no gaps are found.
struct RetryCase {
    const char* name;
    AdFormat format;
    const char* loadLine;
    double step;  // retry exponent step per failure
};

// GoogleTest finds this overload by argument type and prints the format's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const RetryCase& c, std::ostream* os) {
    *os << c.name;
}

class AdRetryTest : public ::testing::TestWithParam<RetryCase> {};

// Five failed loads in a row: the next load comes after 2^(step*n) seconds, plus the load
// time of 0.5 s between the load and its failure.
TEST_P(AdRetryTest, RetriesAfterGrowingDelays) {
    const RetryCase& c = GetParam();
    AdsSettings s;
    s.SetFill(c.format, false);
    BootRig rig(s);
    rig.initializer->CustomInitialized();
    // For the interstitial the waits add up to 2 + 4 + 8 + 16 + 32 = 62 s; with five loads of 0.5
    // s and 0.5 s of init, the sixth load line comes at 65 s, inside the 72.
    rig.Run(72);  // init, then five failures of the slowest (interstitial) format
    auto gaps = Gaps(rig.TimesOf(c.loadLine));
    // Five gaps need six load lines. The quicker formats log many more in this time, and only
    // their first five gaps are compared.
    ASSERT_GE(gaps.size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        // With a step of 0.1 the first gap is 0.5 + 2^0.1, about 1.57 s, and the fifth 0.5 +
        // 2^0.5, about 1.91 s. With a step of 1 they are 2.5 s and 32.5 s.
        double expected = 0.5 + std::pow(2.0, c.step * n);
        EXPECT_NEAR(gaps[static_cast<size_t>(n - 1)], expected, 0.03) << "retry " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AdRetryTest,
    ::testing::Values(RetryCase{"Rewarded", AdFormat::Rewarded, "Loading the rewarded ad.", 0.1},
                      RetryCase{"AppOpen", AdFormat::AppOpen, "Loading the app open ad.", 0.1},
                      RetryCase{"Banner", AdFormat::Banner, "Loading banner ad.", 0.1},
                      RetryCase{"Interstitial", AdFormat::Interstitial,
                                "Loading the interstitial ad.", 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdRetry, SuccessResetsTheExponent) {
    AdsSettings s;
    s.SetFill(AdFormat::Rewarded, false);
    BootRig rig(s);
    rig.initializer->CustomInitialized();
    // The first load fails at about 1 s and the retry at about 2.6 s, so the exponent has grown by
    // now.
    rig.Run(3);
    EXPECT_GT(rig.rewarded->_rewardedRetryAttempt, 0.05f);
    // The rig took its settings by value, so changing s here would have no effect; the running
    // client's own settings must be changed.
    rig.client().settings().SetFill(AdFormat::Rewarded, true);
    rig.RunUntil([&] { return rig.rewarded->isRewardedLoaded; }, 5);
    EXPECT_FLOAT_EQ(rig.rewarded->_rewardedRetryAttempt, 0);
}

// --- interstitial countdown

struct CountdownRig : BootRig {
    // Runs after the base rig is built but before a test starts the client, so the countdown that
    // begins with the first load finds the interval already stored.
    explicit CountdownRig(float interval) {
        SaveStore::SetFloat("RemoteInterstitialTimer", interval);
        SaveStore::SetInt("IsRaceTutorialCompleted", 1);
    }
};

TEST(InterstitialCountdown, DueOneIntervalAfterTheLoadThenShowsASecondLater) {
    CountdownRig rig(30);
    int raised = 0;
    auto heard = InterstitialAdController::OnInterShowing.Connect([&] { ++raised; });
    rig.initializer->CustomInitialized();
    double loadedAt = rig.RunUntil([&] { return rig.interstitial->isInterstitialLoaded; });
    double dueAt = rig.RunUntil([&] { return InterstitialAdController::IsInterShowing; }, 40);
    EXPECT_NEAR(dueAt - loadedAt, 30, 0.05);
    EXPECT_EQ(raised, 1);
    double shownAt = rig.RunUntil([&] { return rig.client().showingFullScreen(); }, 3);
    EXPECT_NEAR(shownAt - dueAt, 1.0, 0.05);
    rig.Step();
    EXPECT_FALSE(InterstitialAdController::IsInterShowing);  // clear while on screen
    // Closed after 3 s; the next load restarts the interval.
    rig.RunUntil([&] { return !rig.interstitial->isInterstitialLoaded; }, 10);
    // The wait above for the loaded flag to drop is needed first; without it this would return at
    // once with the old advert's state.
    double reloadedAt = rig.RunUntil([&] { return rig.interstitial->isInterstitialLoaded; }, 10);
    double nextDue = rig.RunUntil([&] { return InterstitialAdController::IsInterShowing; }, 40);
    EXPECT_NEAR(nextDue - reloadedAt, 30, 0.05);
}

TEST(InterstitialCountdown, NoIntervalStoredMeansNoCountdownAndARefusedShow) {
    BootRig rig;  // "RemoteInterstitialTimer" absent: -1
    SaveStore::SetInt("IsRaceTutorialCompleted", 1);
    rig.StartAndLoad();
    EXPECT_FALSE(rig.interstitial->_adRoutine);
    // A show asked for by hand still raises the flag and logs its line. When the one-second lead
    // ends without an advert the flag must drop again, hence the run of 1.05 s.
    rig.interstitial->ShowInterstitialAd();
    EXPECT_TRUE(InterstitialAdController::IsInterShowing);
    rig.Run(1.05);
    EXPECT_FALSE(InterstitialAdController::IsInterShowing);
    EXPECT_FALSE(rig.client().showingFullScreen());
    EXPECT_TRUE(rig.log.Contains("Showing interstitial ad."));
}

TEST(InterstitialCountdown, PendingFightTutorialStartsNoShowWhenDue) {
    // A due show that would be refused must not touch the board: no event, no input lock;
    // the next interval simply starts.
    CountdownRig rig(5);
    SaveStore::SetInt("IsRaceTutorialCompleted", 0);
    int raised = 0;
    auto heard = InterstitialAdController::OnInterShowing.Connect([&] { ++raised; });
    rig.StartAndLoad();
    bool everShowing = false;
    // Looks at the flag after every frame, because one raised and cleared in between would be
    // missed by a single check at the end. Twelve seconds cover at least two due moments of the 5
    // s interval.
    for (double end = rig.Now() + 12; rig.Now() < end;) {
        rig.Step();
        everShowing = everShowing || InterstitialAdController::IsInterShowing;
    }
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(everShowing);
    EXPECT_FALSE(rig.client().showingFullScreen());
    EXPECT_FALSE(rig.log.Contains("Showing interstitial ad."));
    EXPECT_TRUE(rig.interstitial->_adRoutine);  // the countdown runs on
    EXPECT_GT(rig.interstitial->interstitialTimer, 0);
    // Once the fight tutorial is done, the next due moment shows.
    SaveStore::SetInt("IsRaceTutorialCompleted", 1);
    // RunUntil returns -1 on a timeout, so a positive time means the flag rose. The limit of 6 s
    // is just over one interval.
    EXPECT_GT(rig.RunUntil([&] { return InterstitialAdController::IsInterShowing; }, 6), 0);
    EXPECT_EQ(raised, 1);
}

TEST(InterstitialCountdown, HeldWhileARaceTrackIsLoaded) {
    CountdownRig rig(5);
    SceneObject* track = rig.world.CreateObject("Track");
    track->AttachComponent<LoadRaceTrack>();
    rig.StartAndLoad();
    rig.Run(12);
    EXPECT_FALSE(InterstitialAdController::IsInterShowing);
    // At least 12 s have passed since the load, so the timer stands near 5 - 12 = -7 or lower: it
    // runs past zero rather than stopping or restarting.
    EXPECT_LT(rig.interstitial->interstitialTimer, -5);  // still due, still counting down
    // Removing the track releases the overdue show within two frames, with no new interval to wait
    // for.
    rig.world.Destroy(track);
    rig.Step();
    rig.Step();
    EXPECT_TRUE(InterstitialAdController::IsInterShowing);
    EXPECT_FALSE(LoadRaceTrack::Instance);
}

// --- app-open

TEST(AppOpenAd, ShownAtColdStartOnlyBeforeTheMergeSceneLoads) {
    BootRig rig;
    rig.initializer->CustomInitialized();
    // The advert is ready at 1 s, while the merge scene loads only at 2.5 s, two seconds after
    // init, so the cold-start window is still open.
    rig.Run(1.5);  // init 0.5 s + load 0.5 s
    EXPECT_TRUE(rig.appOpen->_isOpenAdShowFromColdStart);
    EXPECT_EQ(rig.client().ShowingFormat(), AdFormat::AppOpen);
}

TEST(AppOpenAd, LateLoadWaitsForTheNextReturnToTheForeground) {
    AdsSettings s;
    // Init at 0.5 s plus this delay puts the advert at 3 s, half a second after the merge scene's
    // load.
    s.loadDelay = 2.5;  // finishes after the merge scene's load
    BootRig rig(s);
    rig.initializer->CustomInitialized();
    rig.Run(4);
    EXPECT_TRUE(rig.ads->isMergeSceneLoaded);
    EXPECT_FALSE(rig.appOpen->_isOpenAdShowFromColdStart);
    EXPECT_FALSE(rig.client().showingFullScreen());
    rig.world.ApplicationPause(true);
    rig.Step();
    rig.world.ApplicationPause(false);
    rig.Step();
    EXPECT_EQ(rig.client().ShowingFormat(), AdFormat::AppOpen);
    EXPECT_TRUE(rig.log.Contains("App State changed to : Foreground"));
}

TEST(AppOpenAd, AFocusChangeIsNoReturnToTheForeground) {
    AdsSettings s;
    s.loadDelay = 2.5;
    BootRig rig(s);
    rig.initializer->CustomInitialized();
    rig.Run(4);
    // Without a ready advert the test would pass for the wrong reason, as nothing could be shown
    // anyway.
    ASSERT_TRUE(rig.appOpen->IsAdAvailable());
    rig.world.ApplicationFocus(false);
    rig.Step();
    rig.world.ApplicationFocus(true);
    rig.Run(1);
    EXPECT_FALSE(rig.client().showingFullScreen());
    EXPECT_FALSE(rig.log.Contains("App State changed to"));
}

TEST(AppOpenAd, OlderThanFourHoursIsNotShownNorReplaced) {
    AdsSettings s;
    s.loadDelay = 2.5;
    BootRig rig(s);
    // Fixed before the client starts, so that the load and the later age check use the same clock;
    // stepping the world advances game time, not this one.
    Clock::SetFixed(*DateTime::FromParts(2024, 5, 17, 12));
    rig.initializer->CustomInitialized();
    rig.Run(4);
    ASSERT_TRUE(rig.appOpen->_appOpenAd);
    // One second past four hours: 14401 s.
    Clock::Advance(4 * 3600 + 1);
    rig.world.ApplicationPause(true);
    rig.Step();
    rig.world.ApplicationPause(false);
    rig.Run(1);
    EXPECT_FALSE(rig.client().showingFullScreen());
    EXPECT_EQ(rig.TimesOf("Loading the app open ad.").size(), 1u);
    // The clock is shared by the whole process, so a fixed time left behind would reach later
    // tests.
    Clock::UseRealTime();
}

}  // namespace
}  // namespace bt::test
