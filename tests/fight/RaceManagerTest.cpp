// The fight entry in the merge scene: stage text, the panel and its opponent, accepting, the
// one-minute cooldown on the wall clock and what ends it; the scene loader's direct start.

#include <climits>

#include "fight/FightFixture.h"
#include "fight/LevelManager.h"
#include "fight/RaceManager.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"

namespace bt::test {
namespace {

// Runs RaceManager in a test world without a real scene. Build wires one by hand, a test presets
// saved values or moves the clock, Step or Run lets the component start and update, and the button
// handlers are called directly. Results are read from the panel objects, the log and the save. The
// static calls on RaceManager reach the same saved values as the component, so a preset has to be
// in place before the first step that should see it.
class RaceManagerTest : public FightWorldTest {
  protected:
    // Only builds and does not step the world, so a caller can still change fields before the
    // component first runs.
    RaceManager* Build() {
        auto* m = world.CreateObject("RaceManager")->AttachComponent<RaceManager>();
        // Three names, because the reopening test expects to collect exactly three different ones.
        m->allNames = {"Ann", "Bob", "Cid"};
        // Ten opponents make the choice wrap at ten: counter 10 gives opponent 0 again and counter
        // 23 gives opponent 3.
        for (int i = 0; i < 10; ++i)
            m->allAiOpponents.emplace_back(world.CreateObject("Opponent" + std::to_string(i)));
        m->enemyName = world.CreateObject("EnemyName")->AttachComponent<Text>();
        m->currentRace = world.CreateObject("Stage")->AttachComponent<Text>();
        m->raceCanvas = world.CreateObject("Panel");
        m->statsForRace = world.CreateObject("StatsPanel");
        m->statsSettingController =
            world.CreateObject("Stats")->AttachComponent<FightStatsSettingController>();
        m->levelManager = world.CreateObject("Levels")->AttachComponent<LevelManager>();
        m->levelManager->sceneName = "MatchLoader";
        m->raceButton = world.CreateObject("RaceButton")->AttachComponent<Button>();
        m->raceButtonRv = world.CreateObject("RaceButtonRv");
        m->coolDownTimerText = world.CreateObject("Timer")->AttachComponent<Text>();
        // Grey at 0.5 differs from the normal 1.0, so reading the red channel is enough to tell a
        // disabled entry from a ready one.
        m->disableColor = {0.5f, 0.5f, 0.5f, 1};
        return m;
    }
    // Gives the index of the one opponent shown, -1 for none and -2 for several. Comparing with an
    // expected index therefore also fails when an earlier opponent was left switched on.
    [[nodiscard]] static int Opponent(const RaceManager& m) {
        int shown = -1;
        for (size_t i = 0; i < m.allAiOpponents.size(); ++i) {
            if (m.allAiOpponents[i]->liveSelf()) {
                if (shown >= 0) return -2;  // more than one
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
};

TEST_F(RaceManagerTest, NewInstallIsReadyAtStageOneAgainstTheFirstOpponent) {
    RaceManager* m = Build();
    Step();
    EXPECT_EQ(m->currentRace->text, "1-8");
    EXPECT_TRUE(m->raceButton->interactable);
    EXPECT_FALSE(m->coolDownTimerText->sceneObject().liveSelf());
    EXPECT_FALSE(m->raceButtonRv->liveSelf());
    EXPECT_FALSE(m->raceCanvas->liveSelf());
    // The fallback of -1 shows that the 1 was really written to the store by the first step and is
    // not a default made up on reading.
    EXPECT_EQ(SaveStore::GetInt("CanRace", -1), 1);
    m->OnClickRaceButton();
    EXPECT_EQ(Opponent(*m), 0);
    EXPECT_TRUE(m->raceCanvas->liveSelf());
    EXPECT_TRUE(m->statsForRace->liveSelf());
    EXPECT_TRUE(log.Contains("OnClickRaceButton()():  "));
}

// The stage is the counter modulo 8 plus 1, the opponent is the counter modulo 10. Counter 23
// gives 23 % 8 = 7, so "8-8", and 23 % 10 = 3.
struct StageCase {
    const char* name;
    int counter;
    const char* stage;
    int opponent;
};

// GoogleTest finds this by argument type and prints the case name in failure messages instead of
// raw bytes.
void PrintTo(const StageCase& c, std::ostream* os) {
    *os << c.name;
}

class RaceManagerStageTest : public RaceManagerTest,
                             public ::testing::WithParamInterface<StageCase> {};

// The stage text is already right after one step, while the opponent is checked only after the
// click that opens the panel.
TEST_P(RaceManagerStageTest, StageTextAndOpponentWrap) {
    RaceManager::SetNumberOfRacesUserHasCompleted(GetParam().counter);
    RaceManager* m = Build();
    Step();
    EXPECT_EQ(m->currentRace->text, GetParam().stage);
    m->OnClickRaceButton();
    EXPECT_EQ(Opponent(*m), GetParam().opponent);
}

// INT_MAX leaves remainder 7 for both 8 and 10, which would give "8-8" and opponent 7. Expecting
// "1-8" and 0 shows that the counter is capped before either is worked out.
INSTANTIATE_TEST_SUITE_P(
    Counters, RaceManagerStageTest,
    ::testing::Values(StageCase{"Counter7", 7, "8-8", 7}, StageCase{"Counter8", 8, "1-8", 8},
                      StageCase{"Counter10", 10, "3-8", 0}, StageCase{"Counter23", 23, "8-8", 3},
                      // a damaged save: read into range, from the start or at the top
                      StageCase{"CounterMinus3", -3, "1-8", 0},
                      StageCase{"CounterLowest", INT_MIN, "1-8", 0},
                      StageCase{"CounterHighest", INT_MAX, "1-8", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaceManagerTest, ACounterAtTheTopStaysThereWhenAFightIsAccepted) {
    RaceManager::SetNumberOfRacesUserHasCompleted(INT_MAX);
    RaceManager* m = Build();
    Step();
    m->OnClickAcceptButton();
    // Reads the store directly: accepting must leave the capped value there, neither INT_MAX nor a
    // sum that overflowed to a negative number.
    EXPECT_EQ(SaveStore::GetInt("NumberOfRacesUserHasCompleted", 0), RaceManager::kMostFights);
    EXPECT_EQ(RaceManager::NumberOfRacesUserHasCompleted(), RaceManager::kMostFights);
    // One warning for the whole run, however often the damaged counter is read.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(RaceManagerTest, ReopeningKeepsTheOpponentAndTheCounterButRerollsNameAndStats) {
    RaceManager::SetNumberOfRacesUserHasCompleted(3);
    RaceManager* m = Build();
    // Equal minimum and maximum pin the player's stats, so health must be 100 on every opening and
    // any spread seen below belongs to the opponent.
    m->statsSettingController->minimumHitPower = m->statsSettingController->maximumHitPower = 30;
    m->statsSettingController->minimumHealth = m->statsSettingController->maximumHealth = 100;
    Step();
    std::set<std::string> names;
    std::set<int> aiHealth;
    // If names are drawn evenly, 30 openings miss one of the three with a chance of about 3 *
    // (2/3)^30, or 0.002 percent.
    for (int i = 0; i < 30; ++i) {
        m->OnClickRaceButton();
        EXPECT_EQ(Opponent(*m), 3);
        names.insert(m->enemyName->text);
        aiHealth.insert(FightStatsSettingController::AiHealthValue());
        EXPECT_EQ(FightStatsSettingController::PlayerHealthValue(), 100);
        m->OnClickCancelButton();
        EXPECT_FALSE(m->raceCanvas->liveSelf());
    }
    EXPECT_EQ(RaceManager::NumberOfRacesUserHasCompleted(), 3);
    EXPECT_EQ(names.size(), 3u);
    EXPECT_GT(aiHealth.size(), 3u);
}

TEST_F(RaceManagerTest, AcceptCountsTheFightStartsTheCooldownAndLoadsTheMatch) {
    RaceManager* m = Build();
    Step();
    m->OnClickRaceButton();
    m->OnClickAcceptButton();
    EXPECT_EQ(RaceManager::NumberOfRacesUserHasCompleted(), 1);
    EXPECT_FALSE(RaceManager::CanRace());
    EXPECT_EQ(SaveStore::GetInt("ShowRetryButton", 0), 1);
    // No step lies between accepting and this line, so both sides format the same moment.
    EXPECT_EQ(RaceManager::CoolDownTimer(), Clock::Now().FormatGeneral());
    EXPECT_FALSE(m->raceCanvas->liveSelf());
    EXPECT_FALSE(m->statsForRace->liveSelf());
    // The load is only pending because the world is not stepped again, which keeps the panel
    // objects available for the checks above.
    EXPECT_TRUE(world.HasPendingSceneLoad());
}

// The cooldown as the merge scene sees it on return: accepted at 12:00:00 sharp.
TEST_F(RaceManagerTest, CooldownCountsDownAMinuteOnTheWallClock) {
    // Writes the two saved values that start a cooldown, without going through the accept button
    // and its scene load.
    RaceManager::SetCanRace(false);
    RaceManager::MarkCoolDownStart();
    RaceManager* m = Build();
    Step(4, 0.125f);  // 0.5 s
    EXPECT_FALSE(m->raceButton->interactable);
    EXPECT_TRUE(m->coolDownTimerText->sceneObject().liveSelf());
    // The text is 59 minus the whole seconds elapsed: 0 after 0.5 s gives "00:59", 59 after 59.5 s
    // gives "00:00".
    EXPECT_EQ(m->coolDownTimerText->text, "00:59");
    EXPECT_EQ(m->currentRace->color.r, 0.5f);
    Run(59);  // 59.5 s
    EXPECT_EQ(m->coolDownTimerText->text, "00:00");
    // The text already reads zero with half a second to go. The button follows the elapsed time
    // and not the text.
    EXPECT_FALSE(m->raceButton->interactable);
    // Steps of 0.125 s are exact in binary, so the total lands on 60 s sharp and shows that the
    // cooldown ends at 60 and not after it.
    Step(4, 0.125f);  // 60 s
    EXPECT_TRUE(m->raceButton->interactable);
    EXPECT_FALSE(m->coolDownTimerText->sceneObject().liveSelf());
    EXPECT_EQ(m->currentRace->color.r, 1.0f);
    EXPECT_TRUE(RaceManager::CanRace());
}

TEST_F(RaceManagerTest, CooldownIsOverAfterARestartAMinuteLater) {
    RaceManager::SetCanRace(false);
    RaceManager::MarkCoolDownStart();
    // The minute passes before any RaceManager exists, so the end can only come from comparing the
    // stored start with the clock.
    Clock::Advance(61);
    RaceManager* m = Build();
    Step();
    EXPECT_TRUE(m->raceButton->interactable);
    EXPECT_TRUE(RaceManager::CanRace());
}

TEST_F(RaceManagerTest, StartWrittenUnderAnotherCultureEndsTheCooldown) {
    Culture::SetCurrent(*Culture::Get("de-DE"));
    RaceManager::SetCanRace(false);
    RaceManager::MarkCoolDownStart();  // "01.01.2026 12:00:00"
    Culture::SetCurrent(*Culture::Get("en-US"));
    // Replaces the start written above, so this is the text the step reads: 31 is no month when
    // the month comes first, and 13 is none when the day does.
    RaceManager::SetCoolDownTimer("31.13.2026 12:00:00");  // no date in either order
    RaceManager* m = Build();
    Step();
    EXPECT_TRUE(m->raceButton->interactable);
    EXPECT_TRUE(RaceManager::CanRace());
    EXPECT_TRUE(log.Contains("is no date"));
}

TEST_F(RaceManagerTest, StartReadWithDayAndMonthSwappedEndsTheCooldownWithOneWarning) {
    // Day and month are both at most 12, so the swapped reading is a valid date too, 59 days
    // ahead.
    Clock::SetFixed(*DateTime::FromParts(2026, 3, 5, 14, 0, 0));
    Culture::SetCurrent(*Culture::Get("en-GB"));
    RaceManager::SetCanRace(false);
    RaceManager::MarkCoolDownStart();
    ASSERT_EQ(RaceManager::CoolDownTimer(), "05/03/2026 14:00:00");
    Culture::SetCurrent(*Culture::Get("en-US"));  // reads 3 May
    RaceManager* m = Build();
    // A full second of updates, so that a warning repeated on each of them would show in the
    // count.
    Run(1);
    EXPECT_TRUE(m->raceButton->interactable);
    EXPECT_TRUE(RaceManager::CanRace());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("'05/03/2026 14:00:00' lies more than a day ahead"));
}

TEST_F(RaceManagerTest, StartUnderADayAheadKeepsTheButtonDisabled) {
    // A clock set back by most of a day is still a clock set back: wait for the start.
    RaceManager::SetCanRace(false);
    RaceManager::MarkCoolDownStart();
    // 86400 - 60 = 86340 s back puts the start 23 h 59 min ahead, just inside the one-day limit.
    Clock::Advance(-(24 * 3600 - 60));
    RaceManager* m = Build();
    Run(5);
    EXPECT_FALSE(m->raceButton->interactable);
    EXPECT_FALSE(RaceManager::CanRace());
    EXPECT_FALSE(log.Contains("lies more than a day ahead"));
}

TEST_F(RaceManagerTest, CooldownTextWithTheClockSetBack) {
    const DateTime start = *DateTime::FromParts(2026, 1, 1, 12, 0, 0);
    EXPECT_EQ(RaceManager::CoolDownText(start.AddSeconds(0.5), start), "00:59");
    EXPECT_EQ(RaceManager::CoolDownText(start.AddSeconds(59.5), start), "00:00");
    // Before the start the elapsed seconds are negative and cut towards zero: 59 - (-5) = 64.
    EXPECT_EQ(RaceManager::CoolDownText(start.AddSeconds(-5.5), start), "00:64");
    // A whole hour back has a seconds part of 0, so the text falls back to 59.
    EXPECT_EQ(RaceManager::CoolDownText(start.AddSeconds(-3600), start), "00:59");
}

TEST_F(RaceManagerTest, ClockSetBackKeepsTheButtonDisabled) {
    RaceManager::SetCanRace(false);
    RaceManager::MarkCoolDownStart();
    Clock::Advance(-30);
    RaceManager* m = Build();
    // With the clock 30 s back the button needs 30 + 60 = 90 s. After 80 it is still disabled,
    // after 91 it is ready.
    Run(80);
    EXPECT_FALSE(m->raceButton->interactable);
    Run(11);
    EXPECT_TRUE(m->raceButton->interactable);
}

TEST_F(RaceManagerTest, LevelManagerGoesOnWhenStartedWithoutTheBootScene) {
    auto* levels = world.CreateObject("Levels")->AttachComponent<LevelManager>();
    levels->sceneName = "NoSuchSceneForTests";
    // Asks for the load on start. The unknown scene must end in a recorded error that names it,
    // which also proves that the load was tried.
    levels->call = true;
    Step();
    EXPECT_NE(world.lastSceneError().find("NoSuchSceneForTests"), std::string::npos);
}

TEST_F(RaceManagerTest, LevelManagerStaysWhenNotAsked) {
    auto* levels = world.CreateObject("Levels")->AttachComponent<LevelManager>();
    levels->sceneName = "Merge";
    world.Step(kFrame);
    // With the name cleared, ReloadScene has nothing to load: it logs that and leaves no load
    // pending.
    levels->sceneName.clear();
    levels->ReloadScene();
    EXPECT_FALSE(world.HasPendingSceneLoad());
    EXPECT_TRUE(log.Contains("no scene name"));
}

}  // namespace
}  // namespace bt::test
