// The console's `race` commands through the registry, on a test world.

#include <gtest/gtest.h>

#include "platform/console/ConsoleRegistry.h"
#include "racekit/RaceFixture.h"

namespace bt::test {
namespace {

// A console without a terminal: printed lines are collected for the tests to read, and frames are
// run by stepping the test's world at 60 per second. Target lookup and nested lines are refused
// with an error, since the race commands under test do not need them. The world is borrowed and
// must outlive the console.
class FakeConsole : public ConsoleContext {
  public:
    explicit FakeConsole(World& w) : world_(&w) {}
    World& world() override { return *world_; }
    void Print(std::string line) override { lines.push_back(std::move(line)); }
    // Commands that wait, such as `quick` and `wait-end`, move the world on through this call, so
    // the race has progressed by the time the handler returns.
    void RunFrames(int count) override {
        for (int i = 0; i < count; ++i) world_->Step(1.0f / 60);
    }
    [[nodiscard]] float FrameTime() const override { return 1.0f / 60; }
    bool ResolveTarget(const std::vector<std::string>&, size_t&, SceneObject*&, Component*&,
                       std::string& error) override {
        error = "not here";
        return false;
    }
    bool RunLine(const std::string&, std::string& error) override {
        error = "not here";
        return false;
    }
    std::vector<std::string> lines;

  private:
    World* world_;
};

class RaceConsoleTest : public RaceTest {
  protected:
    // Takes the words after `race` and calls the registered handler directly. The old error is
    // cleared first so that a message cannot carry over from an earlier call, and a missing
    // command returns false instead of being dereferenced.
    bool Run(std::vector<std::string> args) {
        const auto* command = ConsoleRegistry::FindCommand("race");
        EXPECT_NE(command, nullptr);
        error.clear();
        return command && command->handler(console, args, error);
    }
    // The world is a member of the base fixture, so it is built before this console and destroyed
    // after it.
    FakeConsole console{world};
    std::string error;
};

TEST_F(RaceConsoleTest, WithoutARaceOnlyTheFlagsPrint) {
    ASSERT_TRUE(Run({}));
    EXPECT_EQ(console.lines, (std::vector<std::string>{"started false", "ended false"}));
}

struct BadLine {
    const char* name;
    std::vector<std::string> args;
    // Only a part of the message, searched for within the full error text.
    const char* error;
};

// GoogleTest finds this overload by the argument's type and uses it to describe a case, which
// would otherwise be printed as raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
    *os << c.name;
}

class RaceConsoleErrorTest : public RaceConsoleTest,
                             public ::testing::WithParamInterface<BadLine> {};

TEST_P(RaceConsoleErrorTest, FailsTheLineWithAClearMessage) {
    EXPECT_FALSE(Run(GetParam().args));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RaceConsoleErrorTest,
    ::testing::Values(
        BadLine{"AutopilotWithoutState", {"autopilot"}, "usage: race autopilot on|off"},
        BadLine{"AutopilotMaybe", {"autopilot", "maybe"}, "usage: race autopilot on|off"},
        BadLine{"QuickWords", {"quick", "three"}, "whole number of AI cars, not 'three'"},
        BadLine{"QuickNegative", {"quick", "-1"}, "whole number of AI cars, not '-1'"},
        BadLine{"WaitEndNoRace", {"wait-end"}, "no race is loaded"},
        BadLine{"Unknown", {"fly"}, "unknown subcommand 'fly'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceConsoleTest, QuickRaceComesUpWithTheGivenAiCountAndPrintsTheState) {
    ASSERT_TRUE(Run({"autopilot", "on"}));
    EXPECT_TRUE(UserControl::Autopilot());
    ASSERT_TRUE(Run({"quick", "2"})) << error;
    ASSERT_TRUE(Run({}));
    // Two flag lines, one line for each of the three cars and one for the player's speed make six.
    ASSERT_EQ(console.lines.size(), 6u);
    EXPECT_EQ(console.lines[0], "started false");
    EXPECT_EQ(console.lines[1], "ended false");
    int players = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string& line = console.lines[static_cast<size_t>(2 + i)];
        // rfind with start position 0 can only match at the beginning, so this is a "starts with"
        // test. Car lines begin at index 2 and their numbers count from 1.
        EXPECT_EQ(line.rfind("car " + std::to_string(i + 1) + " ", 0), 0u) << line;
        EXPECT_NE(line.find(" laps 0/2 finished false"), std::string::npos) << line;
        if (line.find(" player ") != std::string::npos) ++players;
    }
    EXPECT_EQ(players, 1);
    EXPECT_EQ(console.lines[5].rfind("player speed ", 0), 0u);
    EXPECT_NE(console.lines[5].find(" nitro 1"), std::string::npos);
    // The autopilot switched on above also drives the player's car, so the race can end within the
    // 150 given.
    ASSERT_TRUE(Run({"wait-end", "150"})) << error;
    EXPECT_TRUE(GameController::RaceIsEnded());
    console.lines.clear();
    ASSERT_TRUE(Run({"results"}));
    // The state lines were cleared first, so these three are the results of the two AI cars and
    // the player.
    ASSERT_EQ(console.lines.size(), 3u);
    EXPECT_EQ(console.lines[0].rfind("result 1 car ", 0), 0u);
    ASSERT_TRUE(Run({"autopilot", "off"}));
    EXPECT_FALSE(UserControl::Autopilot());
}

}  // namespace
}  // namespace bt::test
