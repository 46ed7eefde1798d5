// Money text in the save and on screen.

#include <gtest/gtest.h>

#include "foundation/ArrayExtensions.h"
#include "foundation/MaskExtentions.h"
#include "foundation/Utilities.h"
#include "platform/runtime/World.h"
#include "platform/services/Culture.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"
#include "support/CultureScope.h"

namespace bt {
namespace {

// Checks how amounts of money become text and come back. A table drives CashFormatter through
// value, dollar flag and culture; the later tests write amounts with SetDouble, or plant raw text
// through SaveStore, and read them with GetDouble. The tests that touch the save create a World
// first, and a new World starts without the keys of the last one. LogCapture must exist before the
// call whose messages are counted. The last tests cover interpolation, random choice and layer
// masks.
struct FormatCase {
    double score;
    bool dollar;
    const char* culture;
    const char* expected;
};

// gtest calls this overload to print the parameter when a case fails; it has to stay in the
// namespace of FormatCase to be found.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.score << " in " << c.culture;
}

class CashFormatterTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CashFormatterTest, ShowsTheMagnitudeSuffix) {
    // The scope has to be open before the call, because the decimal sign comes from the current
    // culture: 1500 gives "1.50 K" in en-US but "1,50 K" in de-DE.
    CultureScope culture(GetParam().culture);
    EXPECT_EQ(Utilities::CashFormatter(GetParam().score, GetParam().dollar, "F2"),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CashFormatterTest,
                         ::testing::Values(FormatCase{999, false, "en-US", "999"},
                                           FormatCase{1000, false, "en-US", "1 K"},
                                           FormatCase{1500, true, "en-US", "$1.50 K"},
                                           FormatCase{2500000000, false, "en-US", "2.50 B"},
                                           FormatCase{1e18, false, "en-US", "1 AB"},
                                           FormatCase{-5, false, "en-US", "-5"},
                                           FormatCase{0, false, "en-US", "0"},
                                           FormatCase{5000000, false, "en-US", "5 M"},
                                           FormatCase{999999, false, "en-US", "1000.00 K"},
                                           FormatCase{1e21, false, "en-US", "1000 AB"},
                                           FormatCase{1500, false, "de-DE", "1,50 K"},
                                           FormatCase{999.6, false, "en-US", "1000"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Utilities, MoneyRoundTripsThroughTheSaveUnderEveryCulture) {
    World world;
    EXPECT_EQ(Utilities::GetDouble("currentCash", 0), 0);
    Utilities::SetDouble("currentCash", 1234.5);
    EXPECT_EQ(SaveStore::GetString("currentCash", ""), "1234.5");
    EXPECT_EQ(Utilities::GetDouble("currentCash", 0), 1234.5);
    SaveStore::SetString("empty", "");
    EXPECT_EQ(Utilities::GetDouble("empty", 7), 0) << "an empty text is 0, not the default";

    // The comparison below is exact, so the saved text must carry enough digits to restore the
    // same double. The values bring in a fraction that binary cannot hold (0.1), a sign, and sizes
    // from 5e-7 to 1e15.
    const double amounts[] = {0.1, 1234.5, 1e15, 123456789.123, -42.25, 5e-7};
    for (const char* from : {"en-US", "de-DE", "fr-FR", "en-GB", "invariant"}) {
        for (const char* to : {"en-US", "de-DE", "fr-FR"}) {
            for (double amount : amounts) {
                {
                    // The inner block ends the writer's culture before the reader's begins, as
                    // when a save moves between devices with different settings.
                    CultureScope c(from);
                    Utilities::SetDouble("m", amount);
                }
                CultureScope c(to);
                // The default -1 is not among the amounts, so a read that fell back to it cannot
                // pass as a success.
                EXPECT_EQ(Utilities::GetDouble("m", -1), amount) << from << " -> " << to;
            }
        }
    }
    // en-US normally groups with a comma, which would turn this text into 12345.
    CultureScope us("en-US");
    EXPECT_EQ(Utilities::StringToDouble("1234,5"), 1234.5)
        << "a comma is a decimal sign, never a group sign";
}

// Money reads are answered from the last text seen; any other write of the key (the console's
// store command, another world's save) must show at the very next read.
TEST(Utilities, AMoneyReadSeesEveryWriteOfItsKeyAtOnce) {
    {
        // The block destroys this world before the second one is created.
        World first;
        Utilities::SetDouble("currentCash", 10);
        EXPECT_EQ(Utilities::GetDouble("currentCash", 0), 10);
        SaveStore::SetString("currentCash", "25.5");  // as `store set` writes it
        EXPECT_EQ(Utilities::GetDouble("currentCash", 0), 25.5);
        // The result is 0 and not the default 7, because the key exists and its missing text
        // counts as empty. The default belongs to absent keys, as the second world shows, and to
        // unreadable text.
        SaveStore::SetInt("currentCash", 3);  // another kind under the key reads as no text
        EXPECT_EQ(Utilities::GetDouble("currentCash", 7), 0);
    }
    World second;  // a fresh save knows nothing of the first
    EXPECT_EQ(Utilities::GetDouble("currentCash", 7), 7);
    Utilities::SetDouble("currentCash", 1e15);
    // Large amounts are stored with an exponent, so the reader has to accept that form too.
    EXPECT_EQ(SaveStore::GetString("currentCash", ""), "1E+15");
    EXPECT_EQ(Utilities::GetDouble("currentCash", 0), 1e15);
}

TEST(Utilities, ADamagedAmountFallsBackToTheDefaultAndSaysWhere) {
    World world;
    LogCapture log;
    SaveStore::SetString("currentCash", "lots");
    EXPECT_EQ(Utilities::GetDouble("currentCash", 5), 5);
    EXPECT_TRUE(log.Contains("\"currentCash\" holds \"lots\""));
}

// The cash is read several times a frame: one line per key and text, however often it is read.
TEST(Utilities, AnUnreadableAmountIsReportedOncePerKeyAndText) {
    World world;
    LogCapture log;
    // Many number parsers accept "NaN" and "inf"; GetDouble has to refuse both, or they would
    // spread through every later sum.
    SaveStore::SetString("CashOnce", "NaN");
    for (int i = 0; i < 180; ++i)
        EXPECT_EQ(Utilities::GetDouble("CashOnce", 7), 7) << "NaN is no amount";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    SaveStore::SetString("CashOnce", "inf");
    for (int i = 0; i < 3; ++i) (void)Utilities::GetDouble("CashOnce", 7);
    SaveStore::SetString("OtherCashOnce", "inf");
    (void)Utilities::GetDouble("OtherCashOnce", 7);
    // One line for "NaN" and one for "inf" under the first key, plus one for "inf" under the
    // second, makes 3.
    EXPECT_EQ(log.Count(LogLevel::Error), 3)
        << "a new text, and the same text under another key, are news";
}

TEST(Utilities, LerpClampsAndReportsNotANumber) {
    // The factor is limited to 0..1 first: 1.5 counts as 1 and gives 10, -1 counts as 0 and gives
    // 0.
    EXPECT_EQ(Utilities::Lerp(0, 10, 1.5), 10);
    EXPECT_EQ(Utilities::Lerp(0, 10, -1), 0);
    EXPECT_EQ(Utilities::Lerp(2, 4, 0.5), 3);
    LogCapture log;
    // NaN never equals itself, so the result needs isnan instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Utilities::Lerp(0, std::nan(""), 0.5)));
    // An ASSERT, because back() on an empty list would be undefined.
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines().back().text, "valueToReturn");
}

TEST(SmallHelpers, RandomChoiceAndLayerMask) {
    LogCapture log;
    std::vector<int> empty;
    EXPECT_EQ(ArrayExtensions::RandomChoice(empty), 0);
    // The type is spelled out because nullptr gives the compiler nothing to deduce it from.
    EXPECT_EQ(ArrayExtensions::RandomChoice<int>(nullptr), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("List is null or empty"));
    std::vector<int> one{7};
    // With a single element the random pick has only one possible outcome.
    EXPECT_EQ(ArrayExtensions::RandomChoice(one), 7);

    EXPECT_TRUE(MaskExtentions::LayerInMask(1 << 5, 5));
    // The layer number wraps at 32: 37 - 32 = 5, the bit that is set.
    EXPECT_TRUE(MaskExtentions::LayerInMask(1 << 5, 37));
    EXPECT_FALSE(MaskExtentions::LayerInMask(1 << 5, 4));
    // -1 has every bit set, so this reaches the sign bit, the highest layer.
    EXPECT_TRUE(MaskExtentions::LayerInMask(-1, 31));
}

}  // namespace
}  // namespace bt
