// The simulated advertising client: main-loop delivery, fill, full-screen shows and settings.

#include <gtest/gtest.h>

#include "platform/ads/AdsClient.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {
namespace {

// Drives the simulated AdsClient through start-up, loads, full-screen shows and app state changes
// by stepping a world in frames of 0.01 s. A test makes a call, runs the world past the delay it
// expects and then checks which callbacks have come and in what order. LoadOne gives the show
// tests an ad to start from. A second, parameterised fixture needs no world: it reads settings
// from JSON text and checks the error for faulty ones.
class AdsClientTest : public ::testing::Test {
  protected:
    // The defaults are static, so they are put back before each test asks its world for a client;
    // otherwise settings from one test could reach the next.
    void SetUp() override { AdsClient::SetDefaultSettings(AdsSettings{}); }
    void Run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a quotient that lands just
        // under a whole number does not lose one.
        for (int i = 0; i < static_cast<int>(seconds / 0.01 + 0.5); ++i) world.Step(0.01f);
    }
    std::shared_ptr<FullScreenAd> LoadOne(AdFormat format) {
        std::shared_ptr<FullScreenAd> got;
        client().Load(format, "unit", AdLoadOptions{}, [&](auto ad, auto) { got = ad; });
        // This run has to outlast the load delay, since the callback writes into a local of this
        // method. A load that brings no ad returns null.
        Run(0.6);
        return got;
    }
    AdsClient& client() { return world.Service<AdsClient>(); }
    LogCapture log;
    World world;
};

TEST_F(AdsClientTest, InitialisationReportsOnTheMainLoopAfterItsDelay) {
    bool reported = false;
    client().Initialize([&](const InitializationStatus&) { reported = true; });
    EXPECT_FALSE(reported);
    // The two runs place the default delay between 0.45 s and 0.55 s.
    Run(0.45);
    EXPECT_FALSE(reported);
    Run(0.1);
    EXPECT_TRUE(reported);
    EXPECT_TRUE(client().IsInitialized());
}

TEST_F(AdsClientTest, NeverReportsUntilAllowed) {
    client().SetInitMode(AdsInitMode::Never);
    bool reported = false;
    client().Initialize([&](const InitializationStatus&) { reported = true; });
    Run(10);
    EXPECT_FALSE(reported);
    // The request made under Never is kept waiting: changing the mode is enough to have it
    // answered, with no second Initialize, once the new delay of 1 s has passed.
    client().SetInitMode(AdsInitMode::Ok, 1.0);
    Run(1.05);
    EXPECT_TRUE(reported);
}

TEST_F(AdsClientTest, NoFillAnswersWithAnError) {
    client().settings().SetFill(AdFormat::Interstitial, false);
    std::optional<AdError> error;
    // Kept apart from the error, so that a callback that never came is told from one that came
    // without an error.
    bool answered = false;
    client().Load(AdFormat::Interstitial, "unit", AdLoadOptions{}, [&](auto ad, auto e) {
        answered = true;
        EXPECT_FALSE(ad);
        error = e;
    });
    Run(0.6);
    ASSERT_TRUE(answered);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetMessage(), "No fill.");
}

TEST_F(AdsClientTest, RewardedShowTakesThePointerEarnsThenCloses) {
    auto ad = LoadOne(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    std::vector<std::string> order;
    ad->OnTakeoverOpened = [&] { order.push_back("opened"); };
    ad->OnTakeoverClosed = [&] { order.push_back("closed"); };
    ASSERT_TRUE(ad->CanShowAd());
    ad->Show([&](const Reward& r) { order.push_back("reward " + r.type); });
    // The show counts as running as soon as Show returns, whereas the opened callback waits for a
    // later step.
    EXPECT_TRUE(AdsClient::IsShowingFullScreen());
    EXPECT_TRUE(order.empty());
    Run(2.9);
    EXPECT_EQ(order, std::vector<std::string>{"opened"});
    EXPECT_TRUE(AdsClient::IsShowingFullScreen());
    // This takes the show from 2.9 s to 3.1 s, and both the reward and the closing fall in
    // between, the reward first.
    Run(0.2);
    EXPECT_EQ(order, (std::vector<std::string>{"opened", "reward coins", "closed"}));
    EXPECT_FALSE(AdsClient::IsShowingFullScreen());
    EXPECT_FALSE(ad->CanShowAd());  // shown once
}

TEST_F(AdsClientTest, ClosingEarlyGivesNoReward) {
    auto ad = LoadOne(AdFormat::Rewarded);
    bool rewarded = false, closed = false;
    ad->OnTakeoverClosed = [&] { closed = true; };
    ad->Show([&](const Reward&) { rewarded = true; });
    Run(0.5);
    // At 0.5 s the show is well short of its reward, so closing it reports closed and nothing
    // else.
    client().CloseFullScreen();
    Run(0.05);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(AdsClient::IsShowingFullScreen());
}

TEST_F(AdsClientTest, RefusalAnswersOneRequest) {
    auto ad = LoadOne(AdFormat::Rewarded);
    client().SetNextRewardedOutcome(RewardedOutcome::Refuse);
    // Asking uses up the refusal: the first CanShowAd says no and the second, with nothing else
    // changed, says yes.
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_TRUE(ad->CanShowAd());
}

TEST_F(AdsClientTest, AppStateChangesArePassedOnceEach) {
    std::vector<AppState> states;
    client().AddAppStateListener([&](AppState s) { states.push_back(s); });
    world.ApplicationPause(true);
    world.ApplicationFocus(false);  // the same change
    world.Step(0.01f);
    world.ApplicationFocus(true);
    world.ApplicationPause(false);
    world.Step(0.01f);
    // Four signals make two reports, because losing focus while paused, or ending the pause once
    // focused, changes nothing more.
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

struct SettingsCase {
    const char* name;
    const char* json;
    const char* error;  // fragment; empty: accepted
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AdsSettingsTest, ReadsOrNamesTheFault) {
    std::string error;
    auto s = AdsSettings::FromJson(GetParam().json, "ads.json", error);
    if (std::string(GetParam().error).empty()) {
        EXPECT_TRUE(s) << error;
    } else {
        EXPECT_FALSE(s);
        // A refusal has to name the file as well as the entry at fault.
        EXPECT_NE(error.find("ads.json"), std::string::npos);
        EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    }
}

// The Empty case shows that no key is required. The names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, AdsSettingsTest,
    ::testing::Values(
        SettingsCase{
            "Full",
            R"({"init":"never","initDelay":1,"loadDelay":0.2,"showSeconds":5,)"
            R"("fill":{"rewarded":false},"rewarded":"close","rewardType":"gems","rewardAmount":2})",
            ""},
        SettingsCase{"Empty", "{}", ""}, SettingsCase{"NotJson", "{", "not valid JSON"},
        SettingsCase{"UnknownKey", R"({"speed":1})", "unknown key \"speed\""},
        SettingsCase{"NegativeDelay", R"({"loadDelay":-1})", "loadDelay"},
        SettingsCase{"BadFormat", R"({"fill":{"video":true}})", "video"},
        SettingsCase{"BadOutcome", R"({"rewarded":"skip"})", "rewarded"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt
