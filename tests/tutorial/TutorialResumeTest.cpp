// Starts that end at awkward moments of the income step, and remote steps that change between
// starts: the next start never shows a step the player cannot finish.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/remoteconfig/RemoteConfigClient.h"
#include "platform/services/Log.h"
#include "support/GameStart.h"

namespace fs = std::filesystem;

namespace bt::test {
namespace {

class TutorialResume : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("brisktide-resume-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override {
        RemoteConfigClient::ResetServer();
        fs::remove_all(root);
    }
    static void RemoteSteps(bool on) {
        RemoteConfigClient::ResetServer();
        RemoteConfigClient::SetServerValue("is_tap_tap_tut_on", on ? "true" : "false");
        RemoteConfigClient::SetServerValue("is_boost_income_tut_on", on ? "true" : "false");
    }
    std::unique_ptr<GameStart> Open(const fs::path& dir) {
        clock += 30;
        auto start = std::make_unique<GameStart>(dir, 1, clock);
        start->Boot();
        return start;
    }
    // Follows the hints until STEP is the current one.
    static void HintsUntil(GameStart& start, int step) {
        for (int i = 0;
             i < 20 && start.Run("store get CurrentStep") != "int " + std::to_string(step); ++i) {
            std::string hint = start.Run("hint");
            if (!hint.empty()) start.Run(hint);
            start.Run("wait 1.5");
        }
        ASSERT_EQ(start.Run("store get CurrentStep"), "int " + std::to_string(step));
    }

    LogCapture quiet;
    fs::path root;
    long clock = 0;
};

TEST_F(TutorialResume, AFreeUpgradeSpentOfflineLeavesNoIncomeStepForTheOnlineStart) {
    RemoteConfigClient::ResetServer();
    RemoteConfigClient::SetFetchFailure(true);
    auto first = Open(root / "a");
    first->Run("click BuyManager.incomeButton");
    first->Run("frames 2");
    EXPECT_EQ(first->Run("store get FreeRevenueBoostAllowed"), "int 0");
    EXPECT_EQ(first->Run("get IdleMoneyGenerator.currentRevenue"), "10");
    first->Quit();

    RemoteSteps(true);
    auto second = Open(root / "a");
    HintsUntil(*second, 2);  // the tap step still plays
    ASSERT_TRUE(second->FollowHints(20));
    EXPECT_FALSE(second->Run("log").find("TutorialCompleted_IncomeUpgrade") != std::string::npos);
}

struct EndCase {
    const char* name;
    float after;  // seconds from the press of the income button
    enum { Quit, PauseThenKill, Kill } end;
    bool bought;  // the next start finds the upgrade bought
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class TutorialResumeIncome : public TutorialResume,
                             public ::testing::WithParamInterface<EndCase> {};

TEST_P(TutorialResumeIncome, AStartEndedInTheIncomeEffectResumesAFinishableStep) {
    const EndCase& c = GetParam();
    RemoteSteps(true);
    auto first = Open(root / "a");
    HintsUntil(*first, 3);
    first->Run("click BuyManager.incomeButton");
    first->Run("wait " + std::to_string(c.after));
    fs::path next = root / "a";
    if (c.end == EndCase::Quit) {
        first->Quit();
    } else {
        if (c.end == EndCase::PauseThenKill) {
            first->Run("app pause");
            first->Run("frames 2");
        }
        next = root / "b";
        first->Kill(next);
    }

    auto second = Open(next);
    EXPECT_EQ(second->Run("get IdleMoneyGenerator.currentRevenue"), c.bought ? "10" : "5");
    EXPECT_EQ(second->Run("store get CurrentStep"), c.bought ? "int 4" : "int 3");
    ASSERT_TRUE(second->FollowHints(20));
    EXPECT_EQ(second->Run("get IdleMoneyGenerator.currentRevenue"), "10");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TutorialResumeIncome,
    ::testing::Values(
        // Between the purchase (2.6 s) and the step's advance (3.0 s).
        EndCase{"QuitBetweenPurchaseAndStep", 2.8f, EndCase::Quit, true},
        // Neither the purchase nor the step reached the save: the step plays again.
        EndCase{"PauseThenKillBetween", 2.8f, EndCase::PauseThenKill, false},
        EndCase{"KillBetween", 2.8f, EndCase::Kill, false},
        EndCase{"KillBeforePurchase", 1.5f, EndCase::Kill, false},
        EndCase{"PauseThenKillAfterStep", 3.5f, EndCase::PauseThenKill, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
