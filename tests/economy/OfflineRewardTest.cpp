// The offline reward: leaving is recorded, the offer on return, the two claims.

#include <gtest/gtest.h>

#include "economy/CashRewardController.h"
#include "economy/EconomyFixture.h"
#include "foundation/Utilities.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace bt::test {
namespace {

// Adds a fixed clock and a reward controller to the economy scene. The stored leaving time, the
// base rate and any tutorial must be in place before Create, because its frame is the one that
// decides on the offer.
class OfflineRewardTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The static instance carries over between tests in one process, and a controller that
        // finds another one in place removes itself.
        CashRewardController::instance = nullptr;
        // Noon on a fixed day, so that times away and recorded times can be compared exactly.
        Clock::SetFixed(*DateTime::FromParts(2026, 1, 1, 12, 0, 0));
        IdleMoneyGenerator::SetMinimumRevenue(10);
        cash->SetCurrentCash(0);
    }
    // Clock and culture belong to the whole process. Restoring them here, and not at the end of a
    // test, also covers tests that stop at a failed assertion.
    void TearDown() override {
        Clock::UseRealTime();
        Culture::SetCurrent(*Culture::Get("en-US"));
    }

    // The controller with its popup as first child, created as the merge scene would.
    CashRewardController* Create(float giveAfterMinutes = 5) {
        SceneObject* root = world.CreateObject("CashReward");
        popup = world.CreateObject("Popup", &root->transform());
        auto* controller = root->AttachComponent<CashRewardController>();
        controller->giveAfterMinutes = giveAfterMinutes;
        label = world.CreateObject("Amount")->AttachComponent<Text>();
        controller->rewardCashText = label;
        claim = world.CreateObject("Claim", &popup->transform())->AttachComponent<Button>();
        claim2X = world.CreateObject("Claim2X", &popup->transform())->AttachComponent<Button>();
        controller->claimButton = claim;
        controller->claim2XButton = claim2X;
        // The controller's first frame, run only after all its references are set.
        Step();
        return controller;
    }
    // Counts back from the fixed noon: 10 stores 11:50:00, and a negative value stores a time
    // still to come.
    void LeftMinutesAgo(double minutes) {
        CashRewardController::SetQuiteTime(
            Clock::Now().AddSeconds(-minutes * 60).FormatFixedPattern());
    }

    SceneObject* popup = nullptr;
    Text* label = nullptr;
    Button* claim = nullptr;
    Button* claim2X = nullptr;
};

TEST_F(OfflineRewardTest, TenMinutesAwayOffers9000AndPaysItOnClose) {
    LeftMinutesAgo(10);
    CashRewardController* reward = Create();
    EXPECT_TRUE(popup->liveSelf());
    EXPECT_DOUBLE_EQ(reward->rewardCashTextAmount, 9000);
    EXPECT_EQ(label->text, Utilities::CashFormatter(9000, true, "F2"));
    // The frame inside Create has already paid some income, so the claim is measured as a
    // difference. No frame runs between the two readings, which lets the amount be compared
    // exactly.
    double before = cash->CurrentCash();
    reward->OnClickCloseBtn();
    EXPECT_EQ(cash->CurrentCash() - before, 9000);
    EXPECT_FALSE(popup->liveInTree());
}

TEST_F(OfflineRewardTest, TheAdvertClaimPaysTwice) {
    LeftMinutesAgo(10);
    CashRewardController* reward = Create();
    double before = cash->CurrentCash();
    // Calls the payment directly, with neither an advert nor the delay after one; the result is
    // twice the 9000 on offer.
    reward->GiveReward2X();
    EXPECT_EQ(cash->CurrentCash() - before, 18000);
}

// Whatever the player presses and whenever the advert answers, one offer pays once: a claim
// starts with the CLAIM press or with the advert's answer, and from then on both buttons are
// dead until the popup hides. An advert closed without an answer leaves both as they were.
enum class Press { Claim, Claim2X, AdvertEnds, Wait };

// One offer, the way the next advert ends, the presses in order and the total that must arrive.
struct ClaimOrderCase {
    const char* name;
    RewardedOutcome advert;
    std::vector<Press> presses;
    double paid;
};

void PrintTo(const ClaimOrderCase& c, std::ostream* os) {
    *os << c.name;
}

// Parameterised on top of OfflineRewardTest, so Create and LeftMinutesAgo work here as well.
class OfflineClaimOrderTest : public OfflineRewardTest,
                              public ::testing::WithParamInterface<ClaimOrderCase> {};

TEST_P(OfflineClaimOrderTest, PaysOnceWhateverThePressOrder) {
    const ClaimOrderCase& c = GetParam();
    AddRewardedAdverts();
    LeftMinutesAgo(10);
    CashRewardController* reward = Create();
    ASSERT_DOUBLE_EQ(reward->rewardCashTextAmount, 9000);
    NextAdvert(c.advert);
    double before = cash->CurrentCash();
    // Must follow Create: the offer is worked out from the base rate of 10, and a zero set earlier
    // would have changed it.
    IdleMoneyGenerator::SetMinimumRevenue(0);  // only the reward moves the cash
    for (Press press : c.presses) {
        switch (press) {
            case Press::Claim:
                reward->OnClickCloseBtn();
                break;
            case Press::Claim2X:
                reward->OnClick2XBtn();
                break;
            case Press::AdvertEnds:
                // 26 frames are 3.25 s, while the payment falls due at 3.4 s, so the next press
                // lands between the two.
                Step(26);
                break;  // past the advert's 3 s, inside the 0.4 s
            case Press::Wait:
                // One second, well past the 0.4 s delay, so a claim already started has been paid
                // by then.
                Step(8);
                break;
        }
    }
    // Five seconds are enough for an advert still showing and the delay after it, so a second
    // payment would have arrived by now.
    Step(40);
    EXPECT_DOUBLE_EQ(cash->CurrentCash() - before, c.paid);
    EXPECT_FALSE(popup->liveInTree());
    EXPECT_FALSE(claim->interactable);
    EXPECT_FALSE(claim2X->interactable);
}

// A refused or failed advert still starts a claim, but for the plain 9000. Only an earned one pays
// 18000, and only when no claim came before it. The case with Wait presses again after the
// payment, the other multi-press cases before it or during the advert.
INSTANTIATE_TEST_SUITE_P(
    Orders, OfflineClaimOrderTest,
    ::testing::Values(
        ClaimOrderCase{"ClaimAlone", RewardedOutcome::Earn, {Press::Claim}, 9000},
        ClaimOrderCase{"EarnedAdvertAlone", RewardedOutcome::Earn, {Press::Claim2X}, 18000},
        ClaimOrderCase{"ClaimInsideTheDelayAfterAnEarnedAdvert",
                       RewardedOutcome::Earn,
                       {Press::Claim2X, Press::AdvertEnds, Press::Claim},
                       18000},
        ClaimOrderCase{"ClaimInsideTheDelayAfterARefusedAdvert",
                       RewardedOutcome::Refuse,
                       {Press::Claim2X, Press::Claim},
                       9000},
        ClaimOrderCase{"ClaimInsideTheDelayAfterAFailedAdvert",
                       RewardedOutcome::FailOpen,
                       {Press::Claim2X, Press::Claim},
                       9000},
        ClaimOrderCase{
            "AdvertAfterTheClaim", RewardedOutcome::Earn, {Press::Claim, Press::Claim2X}, 9000},
        ClaimOrderCase{"SecondAdvertPressInsideTheDelay",
                       RewardedOutcome::Refuse,
                       {Press::Claim2X, Press::Claim2X, Press::Wait, Press::Claim},
                       9000},
        ClaimOrderCase{"ClaimTwice", RewardedOutcome::Earn, {Press::Claim, Press::Claim}, 9000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineRewardTest, TheClaimLocksBothButtonsFromItsStart) {
    AddRewardedAdverts();
    LeftMinutesAgo(10);
    CashRewardController* reward = Create();
    EXPECT_TRUE(claim2X->interactable);
    NextAdvert(RewardedOutcome::Refuse);  // answered at once, paid 0.4 s later
    reward->OnClick2XBtn();
    // One frame is 0.125 s, inside the 0.4 s delay: the popup is still up, but neither button may
    // start another claim.
    Step();
    EXPECT_TRUE(popup->liveSelf());
    EXPECT_FALSE(claim->interactable);
    EXPECT_FALSE(claim2X->interactable);
}

TEST_F(OfflineRewardTest, AnAdvertClosedWithoutAnswerLeavesBothButtonsAsTheyWere) {
    AddRewardedAdverts();
    LeftMinutesAgo(10);
    CashRewardController* reward = Create();
    NextAdvert(RewardedOutcome::Close);
    reward->OnClick2XBtn();
    // Five seconds, past the advert's 3 s and any delay, so a claim started by mistake would show
    // as a hidden popup.
    Step(40);
    EXPECT_TRUE(popup->liveSelf());
    EXPECT_TRUE(claim->interactable);
    EXPECT_TRUE(claim2X->interactable);
    // Taken only now, because income kept coming in during the wait.
    double before = cash->CurrentCash();
    reward->OnClickCloseBtn();
    EXPECT_DOUBLE_EQ(cash->CurrentCash() - before, 9000);
}

struct AwayCase {
    const char* name;
    double minutes;  // negative: the clock was set back
};

void PrintTo(const AwayCase& c, std::ostream* os) {
    *os << c.name;
}

class OfflineAwayTest : public OfflineRewardTest, public ::testing::WithParamInterface<AwayCase> {};

// The limit is Create's default of 5 minutes, and being away for exactly that long is not enough.
// With the clock set back by two hours the stored time is 14:00 against a present of 12:00, so the
// time away is negative and earns nothing.
TEST_P(OfflineAwayTest, NoOfferUnlessStrictlyLonger) {
    LeftMinutesAgo(GetParam().minutes);
    CashRewardController* reward = Create();
    EXPECT_FALSE(popup->liveSelf());
    EXPECT_EQ(reward->rewardCashTextAmount, 0);
}

INSTANTIATE_TEST_SUITE_P(Away, OfflineAwayTest,
                         ::testing::Values(AwayCase{"ExactlyTheLimit", 5}, AwayCase{"Shorter", 2},
                                           AwayCase{"ClockSetBack", -120}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lost or damaged time gives nothing and says so once.
class OfflineUnreadableTest : public OfflineRewardTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(OfflineUnreadableTest, OffersNothingAndLogsOnce) {
    // The word "missing" is never stored; it stands for the case in which no time was written at
    // all.
    if (std::string(GetParam()) != "missing") CashRewardController::SetQuiteTime(GetParam());
    // Starts capturing before Create, whose frame is where the stored time is first read.
    LogCapture log;
    CashRewardController* reward = Create();
    // Further frames, so that a message repeated on every frame would raise the count above one.
    Step(3);
    EXPECT_FALSE(popup->liveSelf());
    EXPECT_EQ(reward->rewardCashTextAmount, 0);
    int mentions = 0;
    for (const auto& line : log.Lines())
        mentions += line.text.find("QuiteTime") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

INSTANTIATE_TEST_SUITE_P(Stored, OfflineUnreadableTest,
                         ::testing::Values("missing", "", "yesterday", "13/45/2025 99:00:00"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters and digits in these names and needs
                             // them unique. The last branch catches whatever is left, so a further
                             // stored value needs a branch of its own.
                             std::string n = info.param;
                             return n == "missing"     ? std::string("Missing")
                                    : n.empty()        ? std::string("Empty")
                                    : n == "yesterday" ? std::string("Word")
                                                       : std::string("OutOfRange");
                         });

TEST_F(OfflineRewardTest, NoOfferDuringTheTutorialPopupKeepsItsState) {
    // Ten hours is far over the limit, so only the tutorial step can be what holds the offer back.
    LeftMinutesAgo(600);
    AddTutorial(4);
    CashRewardController* reward = Create();
    // Unlike a stay that was too short, which hides the popup, the tutorial case leaves it
    // untouched.
    EXPECT_TRUE(popup->liveSelf());  // as the scene made it
    EXPECT_EQ(reward->rewardCashTextAmount, 0);
}

TEST_F(OfflineRewardTest, LeavingIsRecordedInTheFixedPatternWhateverTheCulture) {
    CashRewardController* reward = Create();
    // German dates use dots, so a time written in the current culture would not match the slashes
    // expected below.
    Culture::SetCurrent(*Culture::Get("de-DE"));
    world.ApplicationPause(true);
    EXPECT_EQ(CashRewardController::QuiteTime(), "01/01/2026 12:00:00");
    Clock::Advance(60);
    world.ApplicationFocus(true);  // regaining focus writes nothing
    EXPECT_EQ(CashRewardController::QuiteTime(), "01/01/2026 12:00:00");
    // The clock has moved on by a minute since the pause, which tells this write apart from the
    // first.
    world.ApplicationFocus(false);
    EXPECT_EQ(CashRewardController::QuiteTime(), "01/01/2026 12:01:00");
    reward->OnClickCloseBtn();  // a claim must not stop the recording
    Clock::Advance(60);
    world.ApplicationQuit();
    EXPECT_EQ(CashRewardController::QuiteTime(), "01/01/2026 12:02:00");
}

TEST_F(OfflineRewardTest, ATimeWrittenUnderGermanReadsUnderEnglish) {
    // The culture is switched between writing and reading, so the offer appears only if both sides
    // ignore it.
    Culture::SetCurrent(*Culture::Get("de-DE"));
    LeftMinutesAgo(10);
    Culture::SetCurrent(*Culture::Get("en-US"));
    CashRewardController* reward = Create();
    EXPECT_DOUBLE_EQ(reward->rewardCashTextAmount, 9000);
}

TEST_F(OfflineRewardTest, ASecondCopyRemovesItselfAndOffersNothing) {
    LeftMinutesAgo(10);
    CashRewardController* first = Create();
    double before = cash->CurrentCash();
    // The first offer is claimed before the copy appears, so a second 9000 could come only from
    // the copy.
    first->OnClickCloseBtn();
    SceneObject* second = world.CreateObject("CashReward2");
    world.CreateObject("Popup2", &second->transform());
    second->AttachComponent<CashRewardController>();
    Step();
    EXPECT_EQ(CashRewardController::instance.Get(), first);
    // The count proves that the copy is gone from the world, not merely passed over as the
    // instance.
    EXPECT_EQ(world.FindAll<CashRewardController>(true).size(), 1u);
    // A frame at 10 per second adds about 1.25, or more with taps, so a margin of 10 is ample
    // while another offer would far exceed it.
    EXPECT_LT(cash->CurrentCash() - before, 9000 + 10);  // the claim and a frame of income only
}

}  // namespace
}  // namespace bt::test
