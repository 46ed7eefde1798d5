// The saved state as outside tests rely on it: every key of the save's table is declared once,
// each declared value reads its default from an empty save, and a value written through its
// declaration is in the store in its encoding and reads back as it was.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "economy/BuyManager.h"
#include "economy/CashRewardController.h"
#include "economy/IdleMoneyGenerator.h"
#include "economy/RvsController.h"
#include "fight/RaceManager.h"
#include "foundation/BoardSpawn.h"
#include "foundation/CashManager.h"
#include "foundation/LoadoutSlots.h"
#include "foundation/MatchHandOver.h"
#include "foundation/RemoteTutorialSwitches.h"
#include "foundation/ShopState.h"
#include "foundation/TutorialProgress.h"
#include "match/AdjustCarConfiguration.h"
#include "merge/GridController.h"
#include "merge/GridPointData.h"
#include "platform/racing/GameOptions.h"
#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/store/SaveStore.h"
#include "racekit/BestResultsUI.h"
#include "services/ConcentController.h"
#include "services/FBAnalytics.h"
#include "services/RateUsController.h"
#include "support/CultureScope.h"

namespace bt {
namespace {

// The save's table, spelled as the outside tests spell it: key (a composed key at sample
// parts), kind, default on read.
struct TableRow {
    // For a composed key this is the finished text, such as "isOccupied2,0" for the parts 2 and 0.
    const char* key;
    // Compared as plain text with the kind each Of overload returns, so both sides need the same
    // spelling.
    const char* kind;
    // The default as text: flags as 0 or 1, numbers without trailing zeros, and "now" for a date
    // whose default moves with the clock.
    const char* fallback;
};
// The check runs one way: every row needs a declaration, but a declared value needs no row. The
// grid keys appear for two cells, so that a column of two digits is covered as well.
const TableRow kTable[] = {
    {"currentCash", "money", "0"},
    {"isOccupied2,0", "bool-as-int", "0"},
    {"type2,0", "int", "0"},
    {"levelNumber2,0", "int", "0"},
    {"isLockedInternal2,0", "bool-as-int", "1"},
    {"isOccupied10,3", "bool-as-int", "0"},
    {"type10,3", "int", "0"},
    {"levelNumber10,3", "int", "0"},
    {"isLockedInternal10,3", "bool-as-int", "1"},
    {"CurrentGrindPointUnlockingQueueIndex", "int", "0"},
    {"PartsToSpawnIndex", "int", "0"},
    {"FramePartsForRace", "int", "4"},
    {"EnginePartsForRace", "int", "3"},
    {"WheelPartsForRace", "int", "2"},
    {"PlayerCapPartToIndex", "int", "-1"},
    {"PlayerDumbBellsPartToIndex", "int", "-1"},
    {"PlayerTreadMillsPartToIndex", "int", "-1"},
    {"InitialPriceBuyPart", "money", "50"},
    {"initialPriceIncome", "money", "140"},
    {"buyIndex", "float", "1"},
    {"FreePartsAllowed", "int", "0"},
    {"FreeRevenueBoostAllowed", "int", "1"},
    {"minimumRevenue", "money", "5"},
    {"DollarGainedFromRace", "money", "0"},
    {"IsRaceCompletedForDollarGainedFromRace", "bool-as-int", "0"},
    {"QuiteTime", "local date text (fixed pattern)", ""},
    {"AutoTapTimer", "float", "0"},
    {"IncomeX2Timer", "float", "0"},
    {"NumberOfRacesUserHasCompleted", "int", "0"},
    {"CoolDownTimer", "local date text (current culture)", "now"},
    {"CanRace", "bool-as-int", "1"},
    {"PlayerHitPower", "int", "0"},
    {"PlayerHealthValue", "int", "0"},
    {"PlayerAccuracyValue", "int", "0"},
    {"AiHitPower", "int", "0"},
    {"AiHealthValue", "int", "0"},
    {"AiAccuracyValue", "int", "0"},
    {"ExtraBoostRpm", "float", "0"},
    {"ShowRetryButton", "bool-as-int", "1"},
    {"nn", "text", "Player"},
    {"CameraIndex", "int", "0"},
    {"cciCoupe", "int", "0"},
    {"IsTutorialCompleted", "bool-as-int", "0"},
    {"CurrentStep", "int", "0"},
    {"IsRaceTutorialReadyToShow", "bool-as-int", "0"},
    {"IsRaceTutorialCompleted", "bool-as-int", "0"},
    {"ConsentFormShown", "bool-as-int", "0"},
    {"ShowRateUsCheck", "bool-as-int", "1"},
    {"RemoteInterstitialTimer", "float", "-1"},
    {"TapTapTutorialTimer", "float", "1"},
    {"IsTapTapTutorialOn", "bool-as-int", "0"},
    {"IsIncomeTutorialOn", "bool-as-int", "0"},
    {"UnlockingNewPart_Cap", "int", "-1"},
    {"UnlockingNewPart_DumbBell", "int", "-1"},
    {"UnlockingNewPart_TreadMill", "int", "-1"},
};

// Chosen so that a wrong format shows: 17 cannot be a month, 14 h differs between the 12- and
// 24-hour clock, and 5, 3 and 9 reveal whether zeros are padded.
const DateTime kSample = *DateTime::FromParts(2024, 5, 17, 14, 3, 9);

// One declared value as the test sees it: its key, kind and default as the table spells them,
// and the check of its default and its encoding, run on an empty save.
struct Probe {
    // Also the source of the test's name, with everything but letters and digits dropped.
    std::string key;
    std::string kind;
    std::string fallback;
    // Holds its own copy of the declared value, so it can run long after the list was built. It
    // reads the default first and then writes, so it works only once per empty save.
    std::function<void()> check;
};

// Writes a default the way the table spells it. std::to_string gives six decimals, so 140 becomes
// "140.000000", then "140." and at last "140", while 2.5 stays "2.5".
std::string Text(double v) {
    std::string s = std::to_string(v);
    // Trimming stops at the decimal point, so the zeros of 140 or 50 in front of it are kept.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// The overloads are chosen by the entry type of the declaration, so the kind reported for a value
// follows from how it was declared. A new entry type needs an overload of its own before it can be
// listed in Declared.
template <class Key>
Probe Of(const Saved<IntEntry, Key>& v) {
    return {std::string(v.Key()), "int", std::to_string(v.DefaultValue()), [v] {
                // Has to come before the first Set, since afterwards the default can no longer be
                // seen.
                EXPECT_EQ(v.Get(), v.DefaultValue());
                v.Set(7);
                // Reads past the declaration, straight from the store. A round trip through Get
                // alone would also pass with a wrong key or encoding.
                EXPECT_EQ(SaveStore::GetInt(v.Key(), 0), 7);
                EXPECT_FALSE(SaveStore::HoldsOtherThanInt(v.Key()));
                KeyLookup lookup;
                // The read that takes a KeyLookup has to agree with the plain one.
                EXPECT_EQ(v.Get(lookup), 7);
            }};
}

template <class Key>
Probe Of(const Saved<FlagEntry, Key>& v) {
    return {std::string(v.Key()), "bool-as-int", v.DefaultValue() ? "1" : "0", [v] {
                EXPECT_EQ(v.Get(), v.DefaultValue());
                v.Set(true);
                // The fallback of -1 is neither flag value, so a key that was never written cannot
                // pass for false here or two lines below.
                EXPECT_EQ(SaveStore::GetInt(v.Key(), -1), 1);
                v.Set(false);
                EXPECT_EQ(SaveStore::GetInt(v.Key(), -1), 0);
                EXPECT_FALSE(v.Get());
                // Written around the declaration, because Set takes a bool and cannot produce a 2.
                SaveStore::SetInt(v.Key(), 2);
                EXPECT_FALSE(v.Get()) << "only exactly 1 is true";
                // Back to 1, to show that the false before came from the value 2 and not from a
                // flag that stays false.
                SaveStore::SetInt(v.Key(), 1);
                EXPECT_TRUE(v.Get());
            }};
}

template <class Key>
Probe Of(const Saved<FloatEntry, Key>& v) {
    return {std::string(v.Key()), "float", Text(v.DefaultValue()), [v] {
                EXPECT_EQ(v.Get(), v.DefaultValue());
                // 2.5 is exact in binary, so the comparisons can be strict.
                v.Set(2.5f);
                EXPECT_EQ(SaveStore::GetFloat(v.Key(), 0), 2.5f);
                EXPECT_EQ(v.Get(), 2.5f);
            }};
}

// Shared by both money kinds, which store the same text and differ only in how they read a
// negative amount.
template <class Kind, class Key>
void CheckMoney(const Saved<Kind, Key>& v) {
    EXPECT_EQ(v.Get(), v.DefaultValue());
    // The expected texts hold for this culture, whatever was current before.
    CultureScope us("en-US");
    v.Set(1234.5);
    EXPECT_EQ(SaveStore::GetString(v.Key(), ""), "1234.5");
    EXPECT_EQ(v.Get(), 1234.5);
    // Large amounts switch to exponent form, and that text has to read back to the same double.
    v.Set(1e15);
    EXPECT_EQ(SaveStore::GetString(v.Key(), ""), "1E+15");
    EXPECT_EQ(v.Get(), 1e15);
    // 0.1 has no exact binary form, so it comes back equal only if the text carries enough digits.
    v.Set(0.1);
    EXPECT_EQ(v.Get(), 0.1) << "the shortest text that reads back exactly";
}

template <class Key>
Probe Of(const Saved<MoneyEntry, Key>& v) {
    return {std::string(v.Key()), "money", Text(v.DefaultValue()), [v] { CheckMoney(v); }};
}

// Adds one rule to the common money check: a negative amount in the store reads as the default.
template <class Key>
Probe Of(const Saved<AmountEntry, Key>& v) {
    return {std::string(v.Key()), "money", Text(v.DefaultValue()), [v] {
                CheckMoney(v);
                // Goes straight to the store to stand for a damaged save, without relying on what
                // Set does with a negative amount.
                SaveStore::SetString(v.Key(), "-3");
                EXPECT_EQ(v.Get(), v.DefaultValue()) << "an amount below 0 is damaged";
            }};
}

template <class Key>
Probe Of(const Saved<TextEntry, Key>& v) {
    return {std::string(v.Key()), "text", std::string(v.DefaultValue()), [v] {
                EXPECT_EQ(v.Get(), v.DefaultValue());
                // Reading the default must not store it. Stored tells a value that was written
                // from one that only falls back.
                EXPECT_FALSE(v.Stored());
                v.Set("Racer 7");
                EXPECT_EQ(SaveStore::GetString(v.Key(), ""), "Racer 7");
                EXPECT_TRUE(v.Stored());
            }};
}

template <class Key>
Probe Of(const Saved<FixedDateEntry, Key>& v) {
    return {std::string(v.Key()), "local date text (fixed pattern)", "", [v] {
                EXPECT_EQ(v.Get(), "");
                // Without stored text there is no time at all, unlike the culture-dependent date,
                // which falls back to now.
                EXPECT_FALSE(v.Time());
                // Both cultures have to give the same text, month first and with padded zeros, so
                // a date saved under one reads correctly under the other.
                for (const char* culture : {"en-US", "de-DE"}) {
                    CultureScope scope(culture);
                    v.SetTime(kSample);
                    EXPECT_EQ(SaveStore::GetString(v.Key(), ""), "05/17/2024 14:03:09") << culture;
                    EXPECT_EQ(v.Time(), kSample) << culture;
                }
            }};
}

template <class Key>
Probe Of(const Saved<CultureDateEntry, Key>& v) {
    return {std::string(v.Key()), "local date text (current culture)", "now", [v] {
                CultureScope us("en-US");
                const DateTime now = *DateTime::FromParts(2026, 3, 5, 9, 30, 0);
                // The default is the current moment, so the clock is pinned to make it a value
                // that can be compared.
                Clock::SetFixed(now);
                EXPECT_EQ(v.Get(), "3/5/2026 9:30:00 AM");
                EXPECT_EQ(v.Time(), now);
                v.SetTime(kSample);
                // Follows the culture: no padding and a 12-hour clock, so 14:03:09 becomes 2:03:09
                // PM.
                EXPECT_EQ(SaveStore::GetString(v.Key(), ""), "5/17/2024 2:03:09 PM");
                EXPECT_EQ(v.Time(), kSample);
                // The clock is shared by the whole program, so a pinned time would carry over into
                // later tests.
                Clock::UseRealTime();
            }};
}

// Every declared value: a composed key at the table's sample parts.
std::vector<Probe> Declared() {
    using G = GridPointData;
    // Built once for the table test and once when the parameterised tests are registered. The
    // second happens before a test has made its World, so Of takes only keys and defaults and
    // leaves reading the save to the check.
    std::vector<Probe> all = {
        Of(CashManager::kCurrentCash),
        Of(GridController::kCurrentGrindPointUnlockingQueueIndex),
        Of(BoardSpawn::kPartsToSpawnIndex),
        Of(GridController::kFramePartsForRace),
        Of(GridController::kEnginePartsForRace),
        Of(GridController::kWheelPartsForRace),
        Of(LoadoutSlots::kCapPartToIndex.At(LoadoutSlots::kPlayer)),
        Of(LoadoutSlots::kDumbBellsPartToIndex.At(LoadoutSlots::kPlayer)),
        Of(LoadoutSlots::kTreadMillsPartToIndex.At(LoadoutSlots::kPlayer)),
        Of(ShopState::kInitialPriceBuyPart),
        Of(BuyManager::kInitialPriceIncome),
        Of(BuyManager::kBuyIndex),
        Of(BuyManager::kFreePartsAllowed),
        Of(ShopState::kFreeRevenueBoostAllowed),
        Of(IdleMoneyGenerator::kMinimumRevenue),
        Of(MatchHandOver::kDollarGainedFromRace),
        Of(MatchHandOver::kIsRaceCompletedForDollarGainedFromRace),
        Of(CashRewardController::kQuiteTime),
        Of(RvsController::kAutoTapTimer),
        Of(RvsController::kIncomeX2Timer),
        Of(MatchHandOver::kNumberOfRacesUserHasCompleted),
        Of(MatchHandOver::kCoolDownTimer),
        Of(RaceManager::kCanRace),
        Of(MatchHandOver::kPlayerHitPower),
        Of(MatchHandOver::kPlayerHealthValue),
        Of(MatchHandOver::kPlayerAccuracyValue),
        Of(MatchHandOver::kAiHitPower),
        Of(MatchHandOver::kAiHealthValue),
        Of(MatchHandOver::kAiAccuracyValue),
        Of(AdjustCarConfiguration::kExtraBoostRpm),
        Of(MatchHandOver::kShowRetryButton),
        Of(PlayerProfile::kNickName),
        Of(GameOptions::kCameraIndex),
        Of(PlayerProfile::kCarColor.At("Coupe")),
        Of(TutorialProgress::kIsTutorialCompleted),
        Of(TutorialProgress::kCurrentStep),
        Of(TutorialProgress::kIsRaceTutorialReadyToShow),
        Of(TutorialProgress::kIsRaceTutorialCompleted),
        Of(ConcentController::kConsentFormShown),
        Of(RateUsController::kShowRateUsCheck),
        Of(FBAnalytics::kRemoteInterstitialTimer),
        Of(RemoteTutorialSwitches::kTapTapTutorialTimer),
        Of(RemoteTutorialSwitches::kIsTapTapTutorialOn),
        Of(RemoteTutorialSwitches::kIsIncomeTutorialOn),
        // The game's own, beyond the table: the offline reward kept across a kill, the racing
        // kit's records and options.
        Of(CashRewardController::kLastCommitTime),
        Of(CashRewardController::kKeptOffer),
        Of(CashRewardController::kClaim),
        Of(PlayerProfile::kMoney),
        Of(PlayerProfile::kTotalScore),
        Of(PlayerProfile::kBestScore),
        Of(PlayerProfile::kBestTime),
        Of(PlayerProfile::kDistance),
        Of(PlayerProfile::kBoughtCar.At("Coupe")),
        Of(PlayerProfile::kBoughtTrack.At("Track1")),
        Of(PlayerProfile::kWonTrack.At("Track1")),
        Of(GameOptions::kControlType),
        Of(GameOptions::kShadowQuality),
        Of(BestResultsUI::kBestScoreCar),
    };
    // The same two cells as in the table, four values each, which adds eight probes.
    for (auto cell : {std::pair{2, 0}, std::pair{10, 3}}) {
        all.push_back(Of(G::kIsOccupied.At(cell.first, cell.second)));
        all.push_back(Of(G::kType.At(cell.first, cell.second)));
        all.push_back(Of(G::kLevelNumber.At(cell.first, cell.second)));
        all.push_back(Of(G::kIsLockedInternal.At(cell.first, cell.second)));
    }
    // The key part comes from CategoryName, so the table's Cap, DumbBell and TreadMill rows also
    // test those names.
    for (int category = 0; category < 3; ++category)
        all.push_back(Of(FBAnalytics::kUnlockingNewPart.At(FBAnalytics::CategoryName(category))));
    return all;
}

TEST(SavedState, EveryKeyOfTheTableIsDeclaredOnceWithItsKindAndDefault) {
    // Points into the vector below, which therefore stays constant and alive to the end of the
    // test.
    std::map<std::string, std::vector<const Probe*>> byKey;
    const std::vector<Probe> declared = Declared();
    for (const Probe& p : declared) byKey[p.key].push_back(&p);
    for (const TableRow& row : kTable) {
        SCOPED_TRACE(row.key);
        auto found = byKey.find(row.key);
        // Asserts instead of expecting, because the next lines follow the iterator and use the
        // first entry.
        ASSERT_NE(found, byKey.end()) << "not declared";
        ASSERT_EQ(found->second.size(), 1u) << "declared more than once";
        EXPECT_EQ(found->second.front()->kind, row.kind);
        EXPECT_EQ(found->second.front()->fallback, row.fallback);
    }
    // Covers the declared keys without a row too. Two declarations under one key would overwrite
    // each other's value in the save.
    for (const auto& [key, probes] : byKey) EXPECT_EQ(probes.size(), 1u) << key;
}

class SavedValueTest : public ::testing::TestWithParam<Probe> {};

// Prints the key in failure messages, since a probe holding a function has no readable form of its
// own.
void PrintTo(const Probe& p, std::ostream* os) {
    *os << p.key;
}

TEST_P(SavedValueTest, ReadsItsDefaultFromAnEmptySaveAndKeepsAValueInItsEncoding) {
    // Has to exist before the check runs, which expects to start from an empty save.
    World world;
    GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(Declared, SavedValueTest, ::testing::ValuesIn(Declared()),
                         [](const auto& info) {
                             // GoogleTest does not accept commas in test names, so
                             // "isOccupied10,3" becomes "isOccupied103". The shortened names must
                             // stay distinct, or registration fails.
                             std::string name;
                             for (char c : info.param.key) {
                                 // The cast is needed because std::isalnum is undefined for
                                 // negative values, which a plain char can hold.
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name;
                         });

// Compares the finished keys with literal text and needs no World, since composing a key does not
// touch the save.
TEST(SavedPattern, MakesItsKeysFromItsParts) {
    EXPECT_EQ(GridPointData::kIsOccupied.KeyAt(2, 0), "isOccupied2,0");
    EXPECT_EQ(GridPointData::kType.KeyAt(10, 3), "type10,3");
    // Here the part stands in front of the fixed text, while the grid keys append theirs.
    EXPECT_EQ(LoadoutSlots::kCapPartToIndex.KeyAt("Enemy"), "EnemyCapPartToIndex");
    EXPECT_EQ(PlayerProfile::kCarColor.KeyAt(""), "cci");
    EXPECT_EQ(FBAnalytics::kUnlockingNewPart.KeyAt("Cap"), "UnlockingNewPart_Cap");
}

}  // namespace
}  // namespace bt
