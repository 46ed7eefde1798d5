// Remote configuration: the boolean reading and the fetch from the file playing the server.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/remoteconfig/RemoteConfigClient.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {
namespace {

// Checks how a ConfigValue's text reads as a boolean, then drives RemoteConfigClient through whole
// fetches inside a World. What the server answers is set through static functions, so it outlives
// any one world; the fixture resets it before and after each test. A test sets the server up
// first, then calls FetchAndActivate, which downloads, steps the world until the callback arrives,
// applies the result and returns the status. Values are then read from the same world's client.
struct BoolCase {
    const char* name;
    const char* text;
    // No value means the text is not a known word, which differs from false: the empty text gives
    // false, while "2" and " true" (a leading space is not trimmed) give none.
    std::optional<bool> expected;
};

void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfigBoolTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(ConfigBoolTest, ReadsTheKnownWordsInAnyCase) {
    EXPECT_EQ(ConfigValue{GetParam().text}.BooleanValue(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, ConfigBoolTest,
    ::testing::Values(
        BoolCase{"One", "1", true}, BoolCase{"TrueUpper", "TRUE", true}, BoolCase{"T", "t", true},
        BoolCase{"Yes", "Yes", true}, BoolCase{"Y", "y", true}, BoolCase{"On", "on", true},
        BoolCase{"Zero", "0", false}, BoolCase{"False", "False", false}, BoolCase{"F", "F", false},
        BoolCase{"No", "no", false}, BoolCase{"N", "n", false}, BoolCase{"Off", "OFF", false},
        BoolCase{"Empty", "", false}, BoolCase{"Two", "2", std::nullopt},
        BoolCase{"Maybe", "maybe", std::nullopt}, BoolCase{"Padded", " true", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

class RemoteFetchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RemoteConfigClient::ResetServer();
        // The process id keeps test runs going on at the same time out of each other's folder;
        // tests within one process reuse the path, which TearDown removes.
        dir = std::filesystem::temp_directory_path() /
              ("bt_remote_fetch_test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        RemoteConfigClient::ResetServer();
        std::filesystem::remove_all(dir);
    }
    // Fetches and activates; the status of the fetch.
    LastFetchStatus FetchAndActivate() {
        auto& client = world.Service<RemoteConfigClient>();
        bool done = false;
        client.Download(0, [&](RemoteTask) { done = true; });
        EXPECT_FALSE(done);  // never inside the call
        // At most 20 steps, 0.4 s of world time, so a callback that never comes ends the wait
        // instead of hanging the test.
        for (int i = 0; i < 20 && !done; ++i) world.Step(0.02f);
        // Called after a failed fetch too; the status returned below is still that of the fetch.
        client.ApplyDownloaded(nullptr);
        world.Step(0.02f);
        return client.lastFetchStatus();
    }
    // Declared before the world, so it is built first and destroyed last.
    LogCapture log;
    World world;
    std::filesystem::path dir;
};

TEST_F(RemoteFetchTest, ValuesOfTheFileWithConsoleValuesOnTop) {
    auto file = dir / "remote.json";
    // One unusable entry does not fail the fetch: the array under "bad" is logged and left out,
    // while its neighbours load.
    std::ofstream(file) << R"({"interstitial_interval": 45, "name": "x", "on": true, "bad": [1]})";
    RemoteConfigClient::SetServerFile(file);
    RemoteConfigClient::SetServerValue("name", "y");
    EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Success);
    auto& client = world.Service<RemoteConfigClient>();
    EXPECT_EQ(client.GetValue("interstitial_interval").DoubleValue(), 45.0);
    EXPECT_EQ(client.GetValue("name").StringValue(), "y");
    EXPECT_EQ(client.GetValue("on").BooleanValue(), true);
    EXPECT_EQ(client.GetValue("bad").source, ValueSource::StaticValue);
    EXPECT_TRUE(log.Contains("\"bad\" is not a text, number or boolean"));
}

TEST_F(RemoteFetchTest, MissingBrokenOrSwitchedOffServerFails) {
    RemoteConfigClient::SetServerFile(dir / "absent.json");
    EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Failure);
    std::ofstream(dir / "broken.json") << "{ not json";
    RemoteConfigClient::SetServerFile(dir / "broken.json");
    EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Failure);
    EXPECT_TRUE(log.Contains("broken.json"));
    // Takes the broken file away, so that the next failure can come only from the switch; the last
    // fetch, with the switch off again, succeeds.
    RemoteConfigClient::SetServerFile(std::nullopt);
    RemoteConfigClient::SetServerValue("k", "v");
    RemoteConfigClient::SetFetchFailure(true);
    EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Failure);
    RemoteConfigClient::SetFetchFailure(false);
    EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Success);
}

TEST_F(RemoteFetchTest, DefaultsServeUntilActivated) {
    auto& client = world.Service<RemoteConfigClient>();
    // Read back below with no world step between, so the defaults must be in place when this
    // returns.
    client.SeedDefaults({{"config_test_int", 1LL}, {"config_test_bool", false}}, nullptr);
    EXPECT_EQ(client.GetValue("config_test_int").LongValue(), 1);
    EXPECT_EQ(client.GetValue("config_test_bool").source, ValueSource::DefaultValue);
    RemoteConfigClient::SetServerValue("config_test_int", "7");
    EXPECT_EQ(FetchAndActivate(), LastFetchStatus::Success);
    EXPECT_EQ(client.GetValue("config_test_int").LongValue(), 7);
}

}  // namespace
}  // namespace bt
