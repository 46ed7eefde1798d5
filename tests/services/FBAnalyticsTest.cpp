// Analytics events and the remote tuning values.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/store/SaveStore.h"
#include "services/BootRig.h"
#include "services/FBAnalytics.h"

namespace bt::test {
namespace {

struct AnalyticsRig : BootRig {
    FBAnalytics* fb = nullptr;
    AnalyticsRig() {
        fb = world.CreateObject("Analytics")->AttachComponent<FBAnalytics>();
        Step();
    }
    // The client keeps events, user properties and settings in one list of records; only the names
    // of the events are returned, in the order they were recorded.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& r : world.Service<AnalyticsClient>().Records()) {
            if (r.kind == "event") out.push_back(r.name);
        }
        return out;
    }
    void Fetch() { Run(1); }  // dependency check, defaults, fetch (0.1 s), activate
};

TEST(FBAnalyticsEvents, NewPartIsReportedOncePerNewHighestLevel) {
    AnalyticsRig rig;
    // The first argument is the level, the second the kind of part. For kind 1, level 3 is
    // reported, then 2 is lower and the second 3 is no higher, so both are dropped. Kind 0 has a
    // highest level of its own, so its 2 is reported although kind 1 already stands at 3.
    rig.fb->OnUnlockingNewPart(3, 1);
    rig.fb->OnUnlockingNewPart(2, 1);
    rig.fb->OnUnlockingNewPart(3, 1);
    rig.fb->OnUnlockingNewPart(2, 0);
    rig.fb->OnUnlockingNewPart(5, 2);
    EXPECT_EQ(rig.Events(),
              (std::vector<std::string>{"UnlockingNewPart_DumbBell_3", "UnlockingNewPart_Cap_2",
                                        "UnlockingNewPart_TreadMill_5"}));
    // The highest level is kept in the save under the event's name without its number; the later
    // call with 2 must not have lowered it.
    EXPECT_EQ(SaveStore::GetInt("UnlockingNewPart_DumbBell", -1), 3);
}

TEST(FBAnalyticsEvents, NamesCarryTheirNumberOrName) {
    AnalyticsRig rig;
    // Number 0 must appear in the name like any other. The race methods record names that begin
    // with "Fight", and the expected list pins those names.
    rig.fb->OnRaceStartEvent(0);
    rig.fb->OnRaceCompletedEvent(4);
    rig.fb->OnRaceLostEvent(7);
    rig.fb->OnUnlockingMergeBlock(2);
    rig.fb->OnTutorialStartEvent("Fight1");
    rig.fb->OnTutorialCompletedEvent("Buy");
    EXPECT_EQ(rig.Events(),
              (std::vector<std::string>{"FightStart_0", "FightCompleted_4", "FightLost_7",
                                        "UnlockingMergeBlock_2", "TutorialStart_Fight1",
                                        "TutorialCompleted_Buy"}));
}

TEST(FBAnalyticsLaunch, SetsUpCollectionPropertiesAndTimeout) {
    AnalyticsRig rig;
    rig.Fetch();
    std::vector<std::string> kinds;
    for (auto& r : rig.world.Service<AnalyticsClient>().Records())
        kinds.push_back(r.kind + ":" + r.name);
    // The exact list also shows that the set-up records no event of its own and does each step
    // once, in this order.
    EXPECT_EQ(kinds, (std::vector<std::string>{"collection:enabled", "user_property:sign_up_method",
                                               "user_property:campaign",
                                               "session_timeout:session_timeout"}));
    EXPECT_TRUE(rig.log.Contains("RemoteConfig configured and ready!"));
}

TEST(FBAnalyticsLaunch, UnavailableDependenciesStopBothSetUps) {
    // Readiness is set on the class, not on one client, so it has to be in place before the
    // component starts, and it is put back at the end for the tests that follow.
    AnalyticsClient::SetReadiness(Readiness::UnavailableMissing);
    LogCapture log;
    World world;
    world.CreateObject("Analytics")->AttachComponent<FBAnalytics>();
    // 50 steps of 0.02 s make 1 s, the same time Fetch() gives a normal launch to finish its
    // set-up.
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_TRUE(log.Contains("UnavailableMissing"));
    EXPECT_TRUE(world.Service<AnalyticsClient>().Records().empty());
    EXPECT_FALSE(log.Contains("Fetching data..."));
    AnalyticsClient::SetReadiness(Readiness::Available);
}

TEST(FBAnalyticsRemote, FetchedValuesReachTheSaveAndRestartTheCountdown) {
    AnalyticsRig rig;
    // Set before the scene loads, so that whatever reads it during the load finds the tutorial
    // completed.
    SaveStore::SetInt("IsRaceTutorialCompleted", 1);
    rig.StartAndLoad();
    RemoteConfigClient::SetServerValue("interstitial_interval", "45");
    RemoteConfigClient::SetServerValue("tap_tap_tut_duration", "2.5");
    // Flags arrive as text: this one in capitals, the next as a word other than false. Both must
    // be understood.
    RemoteConfigClient::SetServerValue("is_tap_tap_tut_on", "TRUE");
    RemoteConfigClient::SetServerValue("is_boost_income_tut_on", "off");
    rig.fb->FetchDataAsync();
    rig.Run(0.5);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("RemoteInterstitialTimer", -1), 45);
    EXPECT_FLOAT_EQ(FBAnalytics::TapTapTutorialTimer(), 2.5f);
    EXPECT_TRUE(FBAnalytics::IsTapTapTutorialOn());
    EXPECT_FALSE(FBAnalytics::IsIncomeTutorialOn());
    EXPECT_TRUE(rig.interstitial->_adRoutine);
    // The countdown may have been running for part of the 0.5 s above, so anything from 44.5 up is
    // right.
    EXPECT_NEAR(rig.interstitial->interstitialTimer, 45, 0.5);
}

TEST(FBAnalyticsRemote, UnreadableValuesAreSkippedTheRestStillApplies) {
    AnalyticsRig rig;
    SaveStore::SetInt("IsRaceTutorialCompleted", 1);
    SaveStore::SetFloat("TapTapTutorialTimer", 3);
    rig.StartAndLoad();
    // Neither "soon" as a number nor "maybe" as a flag can be read, and the duration is not set on
    // the server at all. Each must be logged with its key and text, while the readable "1" is
    // still applied.
    RemoteConfigClient::SetServerValue("interstitial_interval", "soon");
    RemoteConfigClient::SetServerValue("is_tap_tap_tut_on", "maybe");
    RemoteConfigClient::SetServerValue("is_boost_income_tut_on", "1");
    // Written after the load, so 20 is what the save holds when the fetch begins, and it must
    // still be there afterwards.
    SaveStore::SetFloat("RemoteInterstitialTimer", 20);
    rig.fb->FetchDataAsync();
    rig.Run(0.5);
    EXPECT_TRUE(rig.log.Contains("\"interstitial_interval\" = \"soon\""));
    EXPECT_TRUE(rig.log.Contains("\"is_tap_tap_tut_on\" = \"maybe\""));
    EXPECT_TRUE(rig.log.Contains("\"tap_tap_tut_duration\" = \"\""));  // missing
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("RemoteInterstitialTimer", -1), 20);
    EXPECT_FLOAT_EQ(FBAnalytics::TapTapTutorialTimer(), 3);
    EXPECT_TRUE(FBAnalytics::IsIncomeTutorialOn());
    EXPECT_TRUE(rig.interstitial->_adRoutine);  // the restart still happened
}

// The two remote timings at their edges: a short positive interval is raised to 10 s (0 and
// negatives keep their meaning), a duration that is not finite or is beyond an hour keeps the
// stored value; each with one warning.
struct BoundCase {
    const char* name;
    const char* interval;
    // The value the save must hold after the fetch, which differs from the one sent when that is
    // raised or refused.
    float storedInterval;
    const char* duration;
    float storedDuration;
    // The warnings of both timings together, so a row with two bad values expects 2.
    int warnings;
};

// GoogleTest finds this by the type's namespace and prints a failing case by its name instead of
// its bytes.
void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

class FBAnalyticsRemoteBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(FBAnalyticsRemoteBounds, TimingsStayInRange) {
    const BoundCase& c = GetParam();
    AnalyticsRig rig;
    SaveStore::SetInt("IsRaceTutorialCompleted", 1);
    // The values to fall back on: a row that expects 3 or 45 expects its remote value to be
    // refused.
    SaveStore::SetFloat("TapTapTutorialTimer", 3);
    SaveStore::SetFloat("RemoteInterstitialTimer", 45);
    rig.StartAndLoad();
    RemoteConfigClient::SetServerValue("interstitial_interval", c.interval);
    RemoteConfigClient::SetServerValue("tap_tap_tut_duration", c.duration);
    // Drops what the start and the load logged, so that the count below covers this fetch alone.
    rig.log.Clear();
    rig.fb->FetchDataAsync();
    rig.Run(0.5);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("RemoteInterstitialTimer", -1), c.storedInterval);
    EXPECT_FLOAT_EQ(FBAnalytics::TapTapTutorialTimer(), c.storedDuration);
    EXPECT_EQ(rig.log.Count(LogLevel::Warning), c.warnings);
}

// In ShortIntervalRaised 0.05 becomes 10 with one warning, while 3600 is exactly an hour and
// passes. In OverAnHourKeepsStored 1e39 is beyond the largest float, about 3.4e38, so the stored
// 45 stays; 3601 is one second too long, so 3 stays; that makes two warnings. An interval of
// exactly 10 passes without one.
INSTANTIATE_TEST_SUITE_P(
    Values, FBAnalyticsRemoteBounds,
    ::testing::Values(BoundCase{"InRange", "30", 30, "2.5", 2.5f, 0},
                      BoundCase{"ShortIntervalRaised", "0.05", 10, "3600", 3600, 1},
                      BoundCase{"ZeroIntervalKept", "0", 0, "0", 0, 0},
                      BoundCase{"NegativeIntervalKept", "-1", -1, "1", 1, 0},
                      BoundCase{"HugeDurationKeepsStored", "10", 10, "1e39", 3, 1},
                      BoundCase{"OverAnHourKeepsStored", "1e39", 45, "3601", 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FBAnalyticsRemote, StoredTimingsFromBeforeTheBoundsReadWithinThem) {
    AnalyticsRig rig;
    // Put straight into the save, past the checks of a fetch, so the read has to catch it by
    // itself; it then gives 1.
    SaveStore::SetFloat("TapTapTutorialTimer", std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(FBAnalytics::TapTapTutorialTimer(), 1);
    EXPECT_FLOAT_EQ(FBAnalytics::BoundedInterstitialInterval(0.05f), 10);
    EXPECT_FLOAT_EQ(FBAnalytics::BoundedInterstitialInterval(-1), -1);
}

TEST(FBAnalyticsRemote, FailedFetchKeepsTheStoredValues) {
    AnalyticsRig rig;
    // Values of an earlier successful fetch, none of them a read default, so a fetch that
    // reset them would show.
    SaveStore::SetFloat("RemoteInterstitialTimer", 45);
    SaveStore::SetFloat("TapTapTutorialTimer", 2.5f);
    SaveStore::SetInt("IsTapTapTutorialOn", 1);
    SaveStore::SetInt("IsIncomeTutorialOn", 1);
    // These differ from the stored 45 and the stored flag, so applying them in spite of the
    // failure would show.
    RemoteConfigClient::SetServerValue("interstitial_interval", "10");
    RemoteConfigClient::SetServerValue("is_tap_tap_tut_on", "false");
    RemoteConfigClient::SetFetchFailure(true);
    rig.Fetch();
    // The failure is set for the whole process and would otherwise reach the fetches of later
    // tests.
    RemoteConfigClient::SetFetchFailure(false);
    EXPECT_TRUE(rig.log.Contains("FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("RemoteInterstitialTimer", -1), 45);
    EXPECT_FLOAT_EQ(FBAnalytics::TapTapTutorialTimer(), 2.5f);
    EXPECT_TRUE(FBAnalytics::IsTapTapTutorialOn());
    EXPECT_TRUE(FBAnalytics::IsIncomeTutorialOn());
}

TEST(FBAnalyticsRemote, ServerFileIsReadAtFetchTime) {
    auto dir = std::filesystem::temp_directory_path() /
               ("bt_remote_file_test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "remote.json";
    // The stream is a temporary, so the file is written out and closed when this statement ends,
    // before the fetch reads it. Its values are a bare JSON number and boolean, not strings as
    // with SetServerValue().
    std::ofstream(file) << R"({"interstitial_interval": 45, "is_tap_tap_tut_on": true})";
    AnalyticsRig rig;
    RemoteConfigClient::SetServerFile(file);
    rig.fb->FetchDataAsync();
    rig.Run(0.5);
    EXPECT_FLOAT_EQ(SaveStore::GetFloat("RemoteInterstitialTimer", -1), 45);
    EXPECT_TRUE(FBAnalytics::IsTapTapTutorialOn());
    // Comes before the folder is removed, so the server is not left pointing at a deleted file.
    RemoteConfigClient::ResetServer();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bt::test
