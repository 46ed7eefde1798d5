// The analytics client's JSON lines in the state folder, and the tail of event names.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsClient.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {
namespace {

// Checks the record the analytics client keeps of its calls, one JSON object to a line in
// analytics.jsonl, and the event names it reads back from there. The fixture points the client's
// static state folder at a temporary directory, so it must be set before a test makes its world
// and cleared afterwards. Tests write through the client, then either parse the raw file with
// Lines or ask for LastEventNames.
class AnalyticsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("bt_analytics_test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        AnalyticsClient::SetStateFolder(dir / "state");  // made on first write
    }
    void TearDown() override {
        AnalyticsClient::ClearStateFolder();
        std::filesystem::remove_all(dir);
    }
    std::vector<nlohmann::json> Lines() {
        std::vector<nlohmann::json> out;
        // A missing file simply gives no lines, but a damaged line makes parse throw, so this
        // suits files the client alone has written.
        std::ifstream in(dir / "state" / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    LogCapture log;
    std::filesystem::path dir;
};

TEST_F(AnalyticsFileTest, EveryCallIsOneLineWithTimeKindNameAndParameters) {
    World world;
    auto& client = world.Service<AnalyticsClient>();
    client.SetCollecting(true);
    client.SetUserProperty("sign_up_method", "BrisktideAnalytics");
    client.SetSessionGapSeconds(1800);
    client.LogEvent("TutorialCompleted_Buy");
    client.LogEvent("Custom", {{"level", "3"}});
    auto lines = Lines();
    // The lines stand in call order, so indexes 0 to 2 are the three settings and 3 and 4 the
    // events. The size is asserted because the checks below index into the list.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["kind"], "collection");
    EXPECT_EQ(lines[1]["parameters"]["value"], "BrisktideAnalytics");
    EXPECT_EQ(lines[2]["parameters"]["seconds"], "1800.0");
    EXPECT_EQ(lines[3]["name"], "TutorialCompleted_Buy");
    EXPECT_EQ(lines[4]["parameters"]["level"], "3");
    EXPECT_TRUE(lines[3].contains("time"));
}

TEST_F(AnalyticsFileTest, TailReadsEarlierRunsAndSkipsDamagedLines) {
    {
        World first;
        first.Service<AnalyticsClient>().LogEvent("A");
        first.Service<AnalyticsClient>().LogEvent("B");
    }
    std::ofstream(dir / "state" / "analytics.jsonl", std::ios::app) << "garbage\n";
    World second;
    auto& client = second.Service<AnalyticsClient>();
    client.SetUserProperty("p", "v");  // not an event
    client.LogEvent("C");
    // The tail keeps the latest names but lists them oldest first.
    EXPECT_EQ(client.LastEventNames(2), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(client.LastEventNames(10), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(log.Contains("line 3 is not a record"));
}

// A game left running for months keeps the latest few MiB: the file rolls over once, to .1.
TEST_F(AnalyticsFileTest, TheFileRollsOverAndTheTailStillSeesBothParts) {
    World world;
    auto& client = world.Service<AnalyticsClient>();
    client.SetCollecting(true);
    client.LogEvent("Before");
    const auto file = dir / "state" / "analytics.jsonl";
    const auto older = dir / "state" / "analytics.jsonl.1";
    // Growing the file pads it with null bytes to 5 MiB. The newline added next ends that padding,
    // so it spoils no record that follows.
    std::filesystem::resize_file(file, 5u << 20);  // as if after weeks of play
    { std::ofstream(file, std::ios::app) << "\n"; }
    client.LogEvent("AfterRollOver");
    EXPECT_TRUE(std::filesystem::exists(older));
    // The new file starts with the one event just logged, hence the small size.
    EXPECT_LT(std::filesystem::file_size(file), 1024u);
    for (int i = 0; i < 3; ++i) client.LogEvent("Later");
    EXPECT_EQ(client.LastEventNames(2), (std::vector<std::string>{"Later", "Later"}));
    auto all = client.LastEventNames(1000);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0], "Before") << "the rolled-over part is read first";
    EXPECT_EQ(all[1], "AfterRollOver");
}

TEST(AnalyticsClient, SwitchedOffCollectionSendsNoEvents) {
    // With the folder cleared, no file from an earlier test can supply names.
    AnalyticsClient::ClearStateFolder();
    World world;
    auto& client = world.Service<AnalyticsClient>();
    client.SetCollecting(false);
    client.LogEvent("Dropped");
    EXPECT_TRUE(client.LastEventNames(5).empty());
}

}  // namespace
}  // namespace bt
