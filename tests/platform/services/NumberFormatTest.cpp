/*
 * Checks how doubles become text under different cultures and how that text is read back. Tables
 * fix the expected spelling for the shortest round-trip form and for a fixed number of decimals,
 * and smaller tests cover padding and the choice of format by name. The readers are held to a
 * narrow grammar: one decimal separator, no groups, no stray characters. A final loop ties both
 * sides together by writing many values under each culture and comparing the bits that come back.
 */
#include "platform/services/NumberFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/RandomSource.h"

namespace bt {
namespace {

// A local static is built on the first call, so it does not depend on the order in which globals
// of different files are initialized, and the returned reference stays valid until the program
// ends.
const Culture& EnUS() {
    static const Culture c = *Culture::Get("en-US");
    return c;
}
const Culture& DeDE() {
    static const Culture c = *Culture::Get("de-DE");
    return c;
}

std::vector<Culture> AllCultures() {
    std::vector<Culture> all;
    for (const char* name : {"invariant", "en-US", "en-GB", "de-DE", "fr-FR"})
        all.push_back(*Culture::Get(name));
    return all;
}

// Different texts can collapse into one name, since every sign and separator turns into an
// underscore. The tables therefore put the index in front to keep names unique.
std::string CaseName(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return text;
}

// --- "R"

struct RoundTripCase {
    double value;
    const char* text;  // invariant spelling
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.text;
}

class RoundTripFormat : public testing::TestWithParam<RoundTripCase> {};

// The round-trip and general forms must agree on every row of the table.
TEST_P(RoundTripFormat, WritesShortestTextInNetLayout) {
    EXPECT_EQ(NumberFormat::FormatRoundTrip(GetParam().value, Culture::Invariant()),
              GetParam().text);
    EXPECT_EQ(NumberFormat::FormatGeneral(GetParam().value, Culture::Invariant()), GetParam().text);
}

// Plain digits are used from 0.0001 up to below 1E+15; beyond that an exponent with a sign and at
// least two digits takes over, so 1e14 is written out and 0.00001 becomes "1E-05". Negative zero
// keeps its sign. 5e-324 is the smallest positive double, and one digit is enough to identify it.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundTripFormat,
    testing::Values(RoundTripCase{1234.5, "1234.5"}, RoundTripCase{50, "50"}, RoundTripCase{0, "0"},
                    RoundTripCase{-0.0, "-0"}, RoundTripCase{1e15, "1E+15"},
                    RoundTripCase{1e14, "100000000000000"},
                    RoundTripCase{123456789012345.6, "123456789012345.6"},
                    RoundTripCase{1234567890123456.7, "1.2345678901234568E+15"},
                    RoundTripCase{0.0001, "0.0001"}, RoundTripCase{0.00001, "1E-05"},
                    RoundTripCase{2.5e-5, "2.5E-05"}, RoundTripCase{1.5e-7, "1.5E-07"},
                    RoundTripCase{-2.5e20, "-2.5E+20"}, RoundTripCase{0.1, "0.1"},
                    RoundTripCase{1.0 / 3.0, "0.3333333333333333"}, RoundTripCase{1e308, "1E+308"},
                    RoundTripCase{5e-324, "5E-324"}, RoundTripCase{1e21, "1E+21"},
                    RoundTripCase{-999999.5, "-999999.5"},
                    RoundTripCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                    RoundTripCase{HUGE_VAL, "Infinity"}, RoundTripCase{-HUGE_VAL, "-Infinity"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.text); });

TEST(NumberFormatCulture, DecimalSeparatorFollowsCulture) {
    EXPECT_EQ(NumberFormat::FormatRoundTrip(-1234.5, DeDE()), "-1234,5");
    EXPECT_EQ(NumberFormat::FormatRoundTrip(1.5e-7, *Culture::Get("fr-FR")), "1,5E-07");
    EXPECT_EQ(NumberFormat::FormatRoundTrip(1234.5, *Culture::Get("en-GB")), "1234.5");
    EXPECT_EQ(NumberFormat::FormatFixed(1500.0 / 1000.0, 2, DeDE()), "1,50");
    // No group separator is ever written.
    EXPECT_EQ(NumberFormat::FormatFixed(1234567.0, 2, DeDE()), "1234567,00");
}

TEST(NumberFormatCulture, CurrentCultureOverloadsFollowSetCurrent) {
    // The current culture is shared by the whole process, so it is put back at the end for the
    // tests that follow. The checks in between are EXPECT and not ASSERT, because an ASSERT that
    // failed would return before the restore.
    Culture saved = Culture::Current();
    Culture::SetCurrent(DeDE());
    EXPECT_EQ(NumberFormat::FormatRoundTrip(2.5), "2,5");
    EXPECT_EQ(NumberFormat::ParseDouble("2,5"), 2.5);
    Culture::SetCurrent(saved);
}

// --- "F<n>"

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << c.value << " to " << c.decimals << " decimals";
}

class FixedFormat : public testing::TestWithParam<FixedCase> {};

// Rounding looks at the exact binary value and not at the decimal literal. A true tie such as
// 0.125 moves away from zero, while a literal that only looks like a tie, such as 1.005, goes to
// whichever side its double lies on.
TEST_P(FixedFormat, RoundsExactValueHalfAwayFromZero) {
    EXPECT_EQ(
        NumberFormat::FormatFixed(GetParam().value, GetParam().decimals, Culture::Invariant()),
        GetParam().text);
}

// Further rows cover a carry that lengthens the number, 999.999 to "1000.00", and a negative value
// that rounds to zero but keeps its sign, -0.4 to "-0". 1e20 is written in full without an
// exponent, and the number of decimals has no effect on NaN or an infinity.
INSTANTIATE_TEST_SUITE_P(
    Table, FixedFormat,
    testing::Values(FixedCase{1.5, 2, "1.50"}, FixedCase{2.5, 2, "2.50"},
                    FixedCase{2.675, 2, "2.67"},  // the double is 2.67499...
                    FixedCase{1.005, 2, "1.00"},  // 1.00499...
                    FixedCase{0.125, 2, "0.13"},  // exact tie: away from zero
                    FixedCase{0.625, 2, "0.63"},  // exact tie where half-even would go down
                    FixedCase{-0.625, 2, "-0.63"}, FixedCase{0.5, 0, "1"}, FixedCase{1.5, 0, "2"},
                    FixedCase{2.5, 0, "3"}, FixedCase{-2.5, 0, "-3"}, FixedCase{-0.4, 0, "-0"},
                    FixedCase{999, 0, "999"}, FixedCase{-5, 0, "-5"}, FixedCase{999.4, 0, "999"},
                    FixedCase{999.999, 2, "1000.00"}, FixedCase{9.5, 0, "10"},
                    FixedCase{9.995, 2, "9.99"},     // 9.99499...
                    FixedCase{99.995, 2, "100.00"},  // 99.99500000000000454...
                    FixedCase{1e20, 2, "100000000000000000000.00"},
                    FixedCase{std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
                    FixedCase{-HUGE_VAL, 0, "-Infinity"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.text); });

TEST(NumberFormatPadded, PadsToWidthWithSignInFront) {
    EXPECT_EQ(NumberFormat::FormatPadded(5, 2), "05");
    EXPECT_EQ(NumberFormat::FormatPadded(0, 2), "00");
    EXPECT_EQ(NumberFormat::FormatPadded(59, 2), "59");
    EXPECT_EQ(NumberFormat::FormatPadded(100, 2), "100");
    // The width counts digits only, so the sign comes on top: -3 at width 2 has three characters.
    EXPECT_EQ(NumberFormat::FormatPadded(-3, 2), "-03");
    // The smallest int has no positive counterpart in int, so an implementation that negates it in
    // that type would overflow.
    EXPECT_EQ(NumberFormat::FormatPadded(std::numeric_limits<int>::min(), 2), "-2147483648");
}

TEST(NumberFormatDispatch, PicksFormatByNameAndWarnsOnceForUnknown) {
    // Must exist before the first Format call, since the warnings are counted from this object.
    LogCapture log;
    const Culture& c = Culture::Invariant();
    EXPECT_EQ(NumberFormat::Format(1e15, "R", c), "1E+15");
    EXPECT_EQ(NumberFormat::Format(5e6 / 1e6, "G", c), "5");
    EXPECT_EQ(NumberFormat::Format(1.5, "F2", c), "1.50");
    EXPECT_EQ(NumberFormat::Format(1.5, "F0", c), "2");
    EXPECT_EQ(NumberFormat::Format(5, "00", c), "05");
    // A value that rounds to zero loses its sign in this format, unlike "F0", where -0.4 gives
    // "-0".
    EXPECT_EQ(NumberFormat::Format(-0.2, "00", c), "00");
    EXPECT_EQ(NumberFormat::Format(-7, "00", c), "-07");
    // None of the known formats above may warn; this also sets the baseline for the count below.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // An unknown format falls back to the general spelling. The second call with the same name
    // must give the same text without adding another warning.
    EXPECT_EQ(NumberFormat::Format(2.5, "Q7", c), "2.5");
    EXPECT_EQ(NumberFormat::Format(2.5, "Q7", c), "2.5");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Q7"));
}

// --- reading

struct ParseCase {
    const char* text;
    const char* culture;
    // An empty optional marks text that must be refused, as opposed to text that reads as zero.
    std::optional<double> expected;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" in " << c.culture;
}

class ParseDoubleTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDoubleTable, ReadsWhatTheWritersWriteAndNothingElse) {
    auto got = NumberFormat::ParseDouble(GetParam().text, *Culture::Get(GetParam().culture));
    // Compares presence first and stops on a mismatch, so the expected value is dereferenced only
    // when both sides hold one.
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value()) << GetParam().text;
    if (got) {
        EXPECT_EQ(*got, *GetParam().expected) << GetParam().text;
    }
}

// Numbers too large for a double read as an infinity and those too small as zero; neither is an
// error. The separator must be the culture's own, so "1234.5" fails under de-DE, and groups are
// refused everywhere. "inf" and "0x10" are refused too, although C's strtod would take both.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseDoubleTable,
    testing::Values(
        ParseCase{"1234.5", "en-US", 1234.5}, ParseCase{" 1234.5 ", "en-US", 1234.5},
        ParseCase{"+7", "en-US", 7.0}, ParseCase{"-2.5E+20", "en-US", -2.5e20},
        ParseCase{"1E+15", "invariant", 1e15}, ParseCase{"1e-5", "en-GB", 1e-5},
        ParseCase{".5", "en-US", 0.5}, ParseCase{"5.", "en-US", 5.0},
        ParseCase{"1e400", "en-US", HUGE_VAL}, ParseCase{"-1e400", "en-US", -HUGE_VAL},
        ParseCase{"1e-400", "en-US", 0.0}, ParseCase{"Infinity", "en-US", HUGE_VAL},
        ParseCase{"-Infinity", "de-DE", -HUGE_VAL}, ParseCase{"\xE2\x88\x9E", "fr-FR", HUGE_VAL},
        ParseCase{"1234,5", "de-DE", 1234.5}, ParseCase{"-0,0001", "fr-FR", -0.0001},
        ParseCase{"1234.5", "de-DE", std::nullopt}, ParseCase{"1234,5", "en-US", std::nullopt},
        ParseCase{"1,234.5", "en-US", std::nullopt}, ParseCase{"1.234,5", "de-DE", std::nullopt},
        ParseCase{"", "en-US", std::nullopt}, ParseCase{"  ", "en-US", std::nullopt},
        ParseCase{"1.2.3", "en-US", std::nullopt}, ParseCase{"abc", "en-US", std::nullopt},
        ParseCase{"1e", "en-US", std::nullopt}, ParseCase{"1 2", "en-US", std::nullopt},
        ParseCase{"--1", "en-US", std::nullopt}, ParseCase{"0x10", "en-US", std::nullopt},
        ParseCase{"inf", "en-US", std::nullopt}, ParseCase{".", "en-US", std::nullopt},
        ParseCase{"12$", "en-US", std::nullopt}),
    [](const auto& info) { return std::to_string(info.index) + "_" + CaseName(info.param.text); });

// These two cannot sit in the table, which compares with ==. NaN is unequal even to itself, and
// -0.0 equals 0.0, so a lost sign would go unnoticed.
TEST(ParseDoubleSpecial, NaNAndNegativeZero) {
    auto nan = NumberFormat::ParseDouble("NaN", EnUS());
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    auto zero = NumberFormat::ParseDouble("-0", EnUS());
    ASSERT_TRUE(zero);
    EXPECT_TRUE(std::signbit(*zero));
}

// A single comma or point is taken as the decimal separator whatever the culture, so "1234,5"
// reads as 1234.5 under en-US. A second separator makes the text unreadable, because one of them
// would have to be a group.
TEST(ParseMoneyText, ReadsEitherDecimalSeparatorNeverAGroup) {
    EXPECT_EQ(NumberFormat::ParseMoneyText("1234,5", EnUS()), 1234.5);
    EXPECT_EQ(NumberFormat::ParseMoneyText("1234.5", DeDE()), 1234.5);
    EXPECT_EQ(NumberFormat::ParseMoneyText("1,5E+20", Culture::Invariant()), 1.5e20);
    EXPECT_EQ(NumberFormat::ParseMoneyText("1,234.5", EnUS()), std::nullopt);
    EXPECT_EQ(NumberFormat::ParseMoneyText("1.234,5", DeDE()), std::nullopt);
    EXPECT_EQ(NumberFormat::ParseMoneyText("12,345,678", EnUS()), std::nullopt);
}

// A saved cash text of NaN or an infinity is as unreadable as "abc": never a balance.
TEST(ParseMoneyText, NaNAndInfinityAreNoAmount) {
    // The last two are ordinary digits that overflow to an infinity, so testing for the special
    // words alone would not be enough; the parsed value has to be finite.
    for (const char* text : {"NaN", "Infinity", "-Infinity", "\u221e", "1e999", "-1e999"}) {
        for (const Culture& culture : AllCultures()) {
            EXPECT_EQ(NumberFormat::ParseMoneyText(text, culture), std::nullopt)
                << text << " under " << culture.DisplayName();
        }
    }
    EXPECT_TRUE(NumberFormat::ParseDouble("NaN", EnUS()).has_value())
        << "plain numbers still read it";
}

// Random bit patterns cover every exponent, subnormals and both signs.
TEST(NumberFormatRoundTrip, EveryTextReadsBackToTheSameBitsUnderEveryCulture) {
    // A fixed seed repeats the same values on every run, so a reported failure can be reproduced.
    RandomSource random(20240517);
    // Edge values the random draw would hardly hit: both zeros, the smallest subnormal, the
    // largest and the smallest normal double, and values at which the layout switches to an
    // exponent.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  1e15,
                                  1e-5,
                                  0.1,
                                  1234.5};
    for (int i = 0; i < 20000; ++i) {
        // Two 32-bit draws are joined into one 64-bit pattern. Drawing bits instead of numbers
        // spreads the values evenly over the exponents.
        uint64_t bits = (static_cast<uint64_t>(random.NextUInt()) << 32) | random.NextUInt();
        double v = std::bit_cast<double>(bits);
        // Infinities and NaN are left out because ParseMoneyText refuses them, and text would not
        // preserve the bits of an arbitrary NaN.
        if (std::isfinite(v)) values.push_back(v);
        // Typical money amounts too: short decimals are where separators matter most.
        values.push_back(static_cast<double>(random.Range(0, 1'000'000'000)) / 100.0);
    }
    const auto cultures = AllCultures();
    int failures = 0;
    for (double v : values) {
        for (const Culture& writer : cultures) {
            std::string text = NumberFormat::FormatRoundTrip(v, writer);
            auto same = NumberFormat::ParseDouble(text, writer);
            // Compares bits instead of values, so a result of 0.0 for -0.0 counts as a failure.
            if (!same || std::bit_cast<uint64_t>(*same) != std::bit_cast<uint64_t>(v)) {
                ADD_FAILURE() << text << " under " << writer.DisplayName();
                // Gives up at the eleventh failure, since a systematic error would otherwise flood
                // the output with one message per value and culture.
                if (++failures > 10) return;
            }
            // Every writer is paired with every reader, which is the case of text saved under one
            // culture and loaded under another. "1234,5" from de-DE must come back unchanged under
            // en-US, so the reader here is ParseMoneyText; ParseDouble would refuse the foreign
            // separator.
            for (const Culture& reader : cultures) {
                auto other = NumberFormat::ParseMoneyText(text, reader);
                if (!other || std::bit_cast<uint64_t>(*other) != std::bit_cast<uint64_t>(v)) {
                    ADD_FAILURE() << text << " written under " << writer.DisplayName()
                                  << ", read under " << reader.DisplayName();
                    if (++failures > 10) return;
                }
            }
        }
    }
}

}  // namespace
}  // namespace bt
