// An offline reward once offered is paid exactly once, however the game ends: a kill or a quit
// between the advert's reward and its payment, a kill within a second of a plain claim, or a
// kill before any claim (the offer comes back).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services/Log.h"
#include "support/GameStart.h"

namespace fs = std::filesystem;

namespace bt::test {
namespace {

constexpr const char* kPopup = "active @CashRewardController/OfflinePopup";

struct EndCase {
    const char* name;
    bool twice;        // the advert's doubled claim, else the plain one; none when !claim
    bool claim;        // a claim is started at all
    int framesAfter;   // from the claim's start (the advert's answer) to the end
    bool kill;         // else a quit
    const char* paid;  // the cash the second start shows
    bool offeredAgain;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class OfflineClaimAcrossEnds : public ::testing::TestWithParam<EndCase> {
  protected:
    // "ads showing rewarded 1.25 s left": 1.25; 0 once nothing shows.
    static double AdvertSecondsLeft(GameStart& start) {
        std::string status = start.Run("ads status");
        size_t at = status.find("ads showing ");
        if (at == std::string::npos || status.compare(at, 16, "ads showing none") == 0) return 0;
        size_t number = status.find(' ', at + 12);
        return number == std::string::npos ? 0 : std::atof(status.c_str() + number + 1);
    }
    static void ForceCommit(GameStart& start) {
        start.Run("app focus-lost");
        start.Run("frames 1");
        start.Run("app focus-gained");
    }
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("brisktide-offline-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }

    LogCapture quiet;
    fs::path root;
};

TEST_P(OfflineClaimAcrossEnds, TheOfferIsPaidOnce) {
    const EndCase& c = GetParam();
    auto first = std::make_unique<GameStart>(root / "a", 1, 0);
    for (const char* line :
         {"store set int CurrentStep 8", "store set int IsTutorialCompleted 1",
          "store set int IsRaceTutorialReadyToShow 1", "store set int IsRaceTutorialCompleted 1",
          "store set text minimumRevenue \"10\"",
          "store set text QuiteTime \"01/01/2026 11:50:02\""})
        first->Run(line);
    first->Boot();
    ASSERT_EQ(first->Run("get CashRewardController.rewardCashTextAmount"), "9000");
    // Only the reward moves the cash from here on, and all of that is saved.
    first->Run("set IdleMoneyGenerator.MinimumRevenue 0");
    first->Run("set CashManager.CurrentCash 1000");
    first->Run("wait 2.5");
    if (c.claim && c.twice) {
        first->Run("ads rewarded earn");
        first->Run("click CashRewardController.claim2XButton");
        // A commit just before the advert answers: the claim's own would wait a second.
        for (int i = 0; i < 600 && AdvertSecondsLeft(*first) > 0.1; ++i) first->Run("frames 1");
        ForceCommit(*first);
        for (int i = 0; i < 60 && AdvertSecondsLeft(*first) > 0; ++i) first->Run("frames 1");
    } else if (c.claim) {
        ForceCommit(*first);
        first->Run("click @CashRewardController/OfflinePopup/OfflinePanel/OfflineCloseButton");
    }
    first->Run("frames " + std::to_string(c.framesAfter));
    fs::path next = root / "a";
    if (c.kill) {
        next = root / "b";
        first->Kill(next);
    } else {
        first->Quit();
    }

    std::string cash = c.paid;
    for (int start = 2; start <= 3; ++start) {
        auto again = std::make_unique<GameStart>(next, 1, 30L * start);
        again->Boot();
        EXPECT_EQ(again->Run("get CashManager.CurrentCash"), cash) << "start " << start;
        bool offered = c.offeredAgain && start == 2;
        EXPECT_EQ(again->Run(kPopup), offered ? "true" : "false") << "start " << start;
        if (offered) {
            EXPECT_EQ(again->Run("get CashRewardController.rewardCashTextAmount"), "9000");
            again->Run("click @CashRewardController/OfflinePopup/OfflinePanel/OfflineCloseButton");
            again->Run("frames 2");
            cash = "10000";
            EXPECT_EQ(again->Run("get CashManager.CurrentCash"), cash);
        }
        again->Quit();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, OfflineClaimAcrossEnds,
    ::testing::Values(
        // Inside the 0.4 s between the advert's reward and its payment.
        EndCase{"TwiceKilledBeforeThePayment", true, true, 6, true, "19000", false},
        EndCase{"TwiceQuitBeforeThePayment", true, true, 6, false, "19000", false},
        // The payment made, its commit not yet due.
        EndCase{"TwiceKilledJustAfterThePayment", true, true, 30, true, "19000", false},
        EndCase{"PlainKilledWithinASecond", false, true, 2, true, "10000", false},
        // No claim yet: the same offer is made again, and paid once.
        EndCase{"KilledWithTheOfferOpen", false, false, 2, true, "1000", true},
        EndCase{"QuitWithTheOfferOpen", false, false, 2, false, "1000", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt::test
