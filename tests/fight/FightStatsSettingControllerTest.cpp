// Fight stats: the player's from the fitted levels, the opponent's from rolls around them.

#include "fight/FightFixture.h"
#include "loadout/IdleCarConfigureController.h"

namespace bt::test {
namespace {

struct StatCase {
    const char* name;
    int index, count, expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the struct's bytes.
void PrintTo(const StatCase& c, std::ostream* os) {
    *os << c.name;
}

class FightStatsStatForTest : public ::testing::TestWithParam<StatCase> {};

TEST_P(FightStatsStatForTest, LinearInTheFittedLevel) {
    const StatCase& c = GetParam();
    EXPECT_EQ(FightStatsSettingController::StatFor(20, 60, c.index, c.count), c.expected);
}

// The stat is minimum + (maximum - minimum) * index / count with the fraction dropped: index 1 of
// 3 gives 20 + 40 / 3 = 33. Dividing by the count means the last level stays short of the maximum,
// as 19 of 20 gives 58. An empty slot or an empty list gives the minimum, and an index past the
// list is held at the maximum.
INSTANTIATE_TEST_SUITE_P(
    Levels, FightStatsStatForTest,
    ::testing::Values(StatCase{"EmptySlot", -1, 20, 20}, StatCase{"FirstLevel", 0, 20, 20},
                      StatCase{"Half", 10, 20, 40}, StatCase{"TopLevel", 19, 20, 58},
                      StatCase{"RoundsDown", 1, 3, 33}, StatCase{"EmptyList", 5, 0, 20},
                      StatCase{"PastTheList", 30, 20, 60}),
    [](const auto& info) { return std::string(info.param.name); });

class FightStatsSettingControllerTest : public FightWorldTest {
  protected:
    void SetUp() override {
        FightWorldTest::SetUp();
        stats = world.CreateObject("Stats")->AttachComponent<FightStatsSettingController>();
        stats->minimumHitPower = 20;
        stats->maximumHitPower = 60;
        stats->minimumHealth = 100;
        stats->maximumHealth = 300;
        stats->minimumAccuracy = 10;
        stats->maximumAccuracy = 100;
        // Loops over the addresses of the fields, so the assignment sets the component's own
        // references and not copies.
        for (Ref<Text>* label :
             {&stats->hitPowerText, &stats->healthText, &stats->accuracyText,
              &stats->aiHitPowerText, &stats->aiHealthText, &stats->aiAccuracyText}) {
            *label = world.CreateObject("Label")->AttachComponent<Text>();
        }
    }
    FightStatsSettingController* stats = nullptr;
};

TEST_F(FightStatsSettingControllerTest, NoPartsGiveTheMinimumsAndOpponentRollsStayInTheirBands) {
    // The fixture's fixed seed makes these 400 rolls the same in every run. The player's values
    // must not change between them.
    for (int i = 0; i < 400; ++i) {
        stats->SetStats();
        ASSERT_EQ(FightStatsSettingController::PlayerHitPower(), 20);
        ASSERT_EQ(FightStatsSettingController::PlayerHealthValue(), 100);
        ASSERT_EQ(FightStatsSettingController::PlayerAccuracyValue(), 10);
        // Taking off the player's value leaves the rolled offset, which the bands below are
        // written in.
        const int power = FightStatsSettingController::AiHitPower() - 20;
        const int health = FightStatsSettingController::AiHealthValue() - 100;
        const int accuracy = FightStatsSettingController::AiAccuracyValue() - 10;
        // Offsets near zero and those between the bands must not occur: a power offset of 4 or 12
        // fails, 7 or 17 passes.
        ASSERT_TRUE((power >= 5 && power <= 9) || (power >= 15 && power <= 19) ||
                    (power <= -5 && power >= -9) || (power <= -15 && power >= -19))
            << power;
        ASSERT_TRUE((health >= 10 && health <= 19) || (health >= 30 && health <= 39) ||
                    (health <= -5 && health >= -19) || (health <= -30 && health >= -49))
            << health;
        ASSERT_TRUE((accuracy >= 5 && accuracy <= 12) || (accuracy <= -5 && accuracy >= -24))
            << accuracy;
        // The lowest offsets still leave something: 20 - 19 = 1 power and 100 - 49 = 51 health.
        ASSERT_GT(FightStatsSettingController::AiHitPower(), 0);
        ASSERT_GT(FightStatsSettingController::AiHealthValue(), 0);
    }
    EXPECT_EQ(stats->hitPowerText->text, "20");
    EXPECT_EQ(stats->accuracyText->text, "10 %");
    // The loop leaves the last roll in place, so the labels must match the values as they stand
    // now.
    EXPECT_EQ(stats->aiAccuracyText->text,
              std::to_string(FightStatsSettingController::AiAccuracyValue()) + " %");
    EXPECT_EQ(stats->aiHealthText->text,
              std::to_string(FightStatsSettingController::AiHealthValue()));
}

TEST_F(FightStatsSettingControllerTest,
       FittedPartsSetThePlayerAndTheOpponentsAccuracyStaysWithin100) {
    SceneObject* character = world.CreateObject("Character");
    auto* loadout = character->AttachComponent<IdleCarConfigureController>();
    // Four parts in each list make the count 4. Dumbbell index 2 then gives 20 + 40 * 2 / 4 = 40
    // power, and cap index 0 gives the minimum health of 100.
    for (int i = 0; i < 4; ++i) {
        loadout->allDumbBells.emplace_back(world.CreateObject("D"));
        loadout->allCaps.emplace_back(world.CreateObject("C"));
        loadout->allTreadMills.emplace_back(world.CreateObject("T"));
    }
    loadout->SetDumbBellsPartToIndex(2);
    loadout->SetCapPartToIndex(0);
    loadout->SetTreadMillsPartToIndex(10);  // beyond the list: clamped to the maximum
    stats->myPlayer = loadout;
    bool sawHigh = false;
    for (int i = 0; i < 200; ++i) {
        stats->SetStats();
        ASSERT_EQ(FightStatsSettingController::PlayerHitPower(), 40);
        ASSERT_EQ(FightStatsSettingController::PlayerHealthValue(), 100);
        ASSERT_EQ(FightStatsSettingController::PlayerAccuracyValue(), 100);
        // The player's accuracy is 100, so a roll of +12 would make 112 and is held at 100, while
        // the lowest roll of -24 gives 76.
        ASSERT_LE(FightStatsSettingController::AiAccuracyValue(), 100);
        ASSERT_GE(FightStatsSettingController::AiAccuracyValue(), 76);
        // No offset is smaller than 5 either way, so exactly 100 can only come from an upward roll
        // that was held. Seeing it once shows that the limit was reached.
        sawHigh |= FightStatsSettingController::AiAccuracyValue() == 100;
    }
    EXPECT_TRUE(sawHigh);
}

}  // namespace
}  // namespace bt::test
