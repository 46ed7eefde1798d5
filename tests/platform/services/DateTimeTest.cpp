/*
 * Checks the DateTime value type from construction through arithmetic to text. Dates are built
 * from parts or from a day count, then compared with what the accessors, the writers and the
 * parsers return. Text comes in a command-line form, a fixed pattern that is read strictly, and a
 * culture's own pattern that is read leniently. Tables pin down chosen spellings, and loops with
 * seeded random dates check that written text reads back to the same value.
 */
#include "platform/services/DateTime.h"

#include <gtest/gtest.h>

#include "platform/services/RandomSource.h"

namespace bt {
namespace {

// Reports an invalid date as a test failure and then falls back to a default DateTime, so the
// caller never dereferences an empty optional.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    auto v = DateTime::FromParts(y, mo, d, h, mi, s);
    EXPECT_TRUE(v) << y << "-" << mo << "-" << d;
    return v.value_or(DateTime());
}

// Loads each culture once and hands out a reference to the cached copy. References into a std::map
// stay valid when entries are added later. The name has to be one Culture::Get knows, since its
// result is dereferenced unchecked.
const Culture& C(const char* name) {
    static std::map<std::string, Culture> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, *Culture::Get(name)).first;
    return it->second;
}

// GoogleTest parameter names may hold only letters, digits and underscores, so "en-US" becomes
// "en_US". The cast matters because std::isalnum is undefined for negative char values.
std::string CaseName(std::string text) {
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return text;
}

TEST(DateTimeParts, ValidatesFieldsAndCalendar) {
    // 2024 is a leap year by the rule of four. 1900 is not, being divisible by 100 but not by 400,
    // while 2000 is.
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29));
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 4, 31));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
    // Years run from 1 to 9999; one step outside on either side is refused.
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
    EXPECT_FALSE(DateTime::FromParts(10000, 1, 1));
    DateTime t = *DateTime::FromParts(2024, 5, 17, 14, 3, 9, 250.5);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 5);
    EXPECT_EQ(t.Day(), 17);
    EXPECT_EQ(t.Hour(), 14);
    EXPECT_EQ(t.Minute(), 3);
    EXPECT_EQ(t.Second(), 9);
    EXPECT_DOUBLE_EQ(t.Millisecond(), 250.5);
}

TEST(DateTimeDays, DayCountRoundTripsOverTheWholeRange) {
    EXPECT_EQ(At(1970, 1, 1).DaysSinceEpoch(), 0);
    // From 1970 to 2000 there are 30 * 365 + 7 leap days = 10957 days. January and the 29 days of
    // February 2000 add 60, which gives 11017.
    EXPECT_EQ(At(2000, 3, 1).DaysSinceEpoch(), 11017);
    // Days before the epoch count downwards, so the last day of 1969 is -1 and must not round to
    // 0.
    EXPECT_EQ(At(1969, 12, 31).DaysSinceEpoch(), -1);
    // A stride of 97 days keeps the loop short and still lands on varying days, months and leap
    // years from the first day to the last.
    for (int64_t day = DateTime::MinValue().DaysSinceEpoch();
         day <= DateTime::MaxValue().DaysSinceEpoch(); day += 97) {
        // 3600.5 seconds into the day is 01:00:00.500, the time of day the rebuilt value below is
        // given.
        DateTime d = DateTime::FromDaysSinceEpoch(day, 3600.5);
        ASSERT_EQ(d.DaysSinceEpoch(), day);
        auto rebuilt = DateTime::FromParts(d.Year(), d.Month(), d.Day(), 1, 0, 0, 500);
        ASSERT_TRUE(rebuilt);
        ASSERT_EQ(*rebuilt, d);
    }
}

TEST(DateTimeArithmetic, AddsAcrossBoundariesAndMeasuresSpans) {
    EXPECT_EQ(At(2023, 12, 31, 23, 59, 59).AddSeconds(1), At(2024, 1, 1));
    EXPECT_EQ(At(2024, 2, 28, 12).AddSeconds(86400), At(2024, 2, 29, 12));
    EXPECT_EQ(At(2024, 3, 1).AddSeconds(-1), At(2024, 2, 29, 23, 59, 59));
    EXPECT_DOUBLE_EQ(At(2024, 5, 17, 14, 10) - At(2024, 5, 17, 14, 0), 600.0);
    // The result is the first argument minus the second, so passing the earlier time first gives a
    // negative span.
    EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(At(2024, 1, 1), At(2024, 1, 1, 0, 0, 30)), -30.0);
    // Small steps are not lost at today's tick magnitude.
    DateTime t = At(2024, 5, 17);
    // A thousand steps of 1/60 s make about 16.67 s. The tolerance of 1e-3 leaves one microsecond
    // of rounding per step.
    for (int i = 0; i < 1000; ++i) t = t.AddSeconds(1.0 / 60.0);
    EXPECT_NEAR(t - At(2024, 5, 17), 1000.0 / 60.0, 1e-3);  // ticks, not doubles
    EXPECT_LT(At(2024, 1, 1), At(2024, 1, 1, 0, 0, 1));
    // Sums outside the range stop at its ends instead of wrapping: 1e12 seconds is more than
    // 31,000 years.
    EXPECT_EQ(At(9999, 12, 31).AddSeconds(1e12), DateTime::MaxValue());
    EXPECT_EQ(At(1, 1, 1).AddSeconds(-5), DateTime::MinValue());
}

TEST(DateTimeText, CommandLineForm) {
    EXPECT_EQ(DateTime::FromText("2024-05-17 14:03:09"), At(2024, 5, 17, 14, 3, 9));
    EXPECT_EQ(DateTime::FromText("2024-05-17T14:03:09"), At(2024, 5, 17, 14, 3, 9));
    EXPECT_FALSE(DateTime::FromText("05/17/2024 14:03:09"));
    // The shape is right but there is no month 13, so the fields are checked as well as the
    // layout.
    EXPECT_FALSE(DateTime::FromText("2024-13-17 14:03:09"));
    EXPECT_FALSE(DateTime::FromText("yesterday"));
}

TEST(DateTimeFixedPattern, WritesSlashesAndColonsAndReadsStrictly) {
    EXPECT_EQ(At(2024, 5, 17, 14, 3, 9).FormatFixedPattern(), "05/17/2024 14:03:09");
    EXPECT_EQ(At(2024, 3, 7, 0, 5, 9).FormatFixedPattern(), "03/07/2024 00:05:09");
    EXPECT_EQ(DateTime::ParseFixedPattern("05/17/2024 14:03:09"), At(2024, 5, 17, 14, 3, 9));
    // Apart from the empty text, these are near misses of the pattern: no leading zero, dots, a
    // leading blank, the day first, a 12-hour clock, hour 24, a missing time and a trailing
    // character.
    for (const char* bad : {"5/17/2024 14:03:09", "05.17.2024 14:03:09", " 05/17/2024 14:03:09",
                            "17/05/2024 14:03:09", "05/17/2024 2:03:09 PM", "05/17/2024 24:00:00",
                            "05/17/2024", "", "05/17/2024 14:03:09x"}) {
        EXPECT_FALSE(DateTime::ParseFixedPattern(bad)) << bad;
    }
}

TEST(DateTimeFixedPattern, RoundTripsWholeSeconds) {
    // A fixed seed makes every run use the same dates, so a failure can be repeated.
    RandomSource random(99);
    for (int i = 0; i < 2000; ++i) {
        // The upper bounds are exclusive, so hours end at 23. Days end at 28, which exists in
        // every month, so the optional always holds a value.
        DateTime t =
            *DateTime::FromParts(random.Range(1, 10000), random.Range(1, 13), random.Range(1, 29),
                                 random.Range(0, 24), random.Range(0, 60), random.Range(0, 60));
        ASSERT_EQ(DateTime::ParseFixedPattern(t.FormatFixedPattern()), t);
    }
}

// The two moments are chosen to expose the differences: 14:03 becomes 2:03 PM on a 12-hour clock,
// and five past midnight becomes 12:05 AM. Single-digit days and months show whether a culture
// pads them.
struct GeneralCase {
    const char* culture;
    const char* afternoon;  // 2024-05-17 14:03:09
    const char* morning;    // 2024-01-02 00:05:06
};

void PrintTo(const GeneralCase& c, std::ostream* os) {
    *os << c.culture;
}

class DateTimeGeneral : public testing::TestWithParam<GeneralCase> {};

TEST_P(DateTimeGeneral, WritesCulturePatternAndReadsItBack) {
    const Culture& c = C(GetParam().culture);
    DateTime afternoon = At(2024, 5, 17, 14, 3, 9);
    DateTime morning = At(2024, 1, 2, 0, 5, 6);
    EXPECT_EQ(afternoon.FormatGeneral(c), GetParam().afternoon);
    EXPECT_EQ(morning.FormatGeneral(c), GetParam().morning);
    EXPECT_EQ(DateTime::ParseLenient(GetParam().afternoon, c), afternoon);
    EXPECT_EQ(DateTime::ParseLenient(GetParam().morning, c), morning);
    RandomSource random(7);
    for (int i = 0; i < 500; ++i) {
        // Years start at 1000 so that each is written with four digits. A two-digit year would be
        // taken as a short form, as "5/17/24" is read as 2024 in the table below.
        DateTime t = *DateTime::FromParts(random.Range(1000, 10000), random.Range(1, 13),
                                          random.Range(1, 29), random.Range(0, 24),
                                          random.Range(0, 60), random.Range(0, 60));
        ASSERT_EQ(DateTime::ParseLenient(t.FormatGeneral(c), c), t) << t.FormatGeneral(c);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cultures, DateTimeGeneral,
    testing::Values(GeneralCase{"en-US", "5/17/2024 2:03:09 PM", "1/2/2024 12:05:06 AM"},
                    GeneralCase{"en-GB", "17/05/2024 14:03:09", "02/01/2024 00:05:06"},
                    GeneralCase{"de-DE", "17.05.2024 14:03:09", "02.01.2024 00:05:06"},
                    GeneralCase{"fr-FR", "17/05/2024 14:03:09", "02/01/2024 00:05:06"},
                    GeneralCase{"invariant", "05/17/2024 14:03:09", "01/02/2024 00:05:06"}),
    [](const auto& info) { return CaseName(info.param.culture); });

struct LenientCase {
    const char* text;
    const char* culture;
    // An empty optional means the text must be refused.
    std::optional<DateTime> expected;
};

// The quotes make leading and trailing blanks visible in a failure message.
void PrintTo(const LenientCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" in " << c.culture;
}

class DateTimeLenient : public testing::TestWithParam<LenientCase> {};

TEST_P(DateTimeLenient, ReadsLikeDateTimeParse) {
    EXPECT_EQ(DateTime::ParseLenient(GetParam().text, C(GetParam().culture)), GetParam().expected)
        << GetParam().text << " under " << GetParam().culture;
}

// The swapped order is a second attempt, made when the culture's own order gives no date.
// "17.05.2024" under en-US has no month 17, so it becomes 17 May, while "13/13/2024" and
// "2/30/2024" fail both ways. A PM marker may follow an hour up to 12, so 13 PM is refused. Cases
// are named by index because the same text appears under several cultures.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeLenient,
    testing::Values(
        // Shapes the culture itself accepts.
        LenientCase{"5/17/2024 2:03 PM", "en-US", At(2024, 5, 17, 14, 3)},
        LenientCase{"05/17/2024 14:03:09", "en-US", At(2024, 5, 17, 14, 3, 9)},
        LenientCase{"5/17/2024 2:03:09pm", "en-US", At(2024, 5, 17, 14, 3, 9)},
        LenientCase{"5/17/2024 12:00:00 PM", "en-US", At(2024, 5, 17, 12)},
        LenientCase{"5/17/2024 12:30:00 AM", "en-US", At(2024, 5, 17, 0, 30)},
        LenientCase{"5/17/2024", "en-US", At(2024, 5, 17)},
        LenientCase{"  5/17/24 14:03:09  ", "en-US", At(2024, 5, 17, 14, 3, 9)},
        LenientCase{"17.5.2024 9:03", "de-DE", At(2024, 5, 17, 9, 3)},
        LenientCase{"17.05.2024. 14:03:09", "de-DE", At(2024, 5, 17, 14, 3, 9)},
        LenientCase{"17/05/2024 2:03:09 pm", "en-GB", At(2024, 5, 17, 14, 3, 9)},
        LenientCase{"17/05/2024 14:03:09.750", "fr-FR",
                    DateTime::FromParts(2024, 5, 17, 14, 3, 9, 750)},
        // ISO under every culture.
        LenientCase{"2024-05-17 14:03:09", "de-DE", At(2024, 5, 17, 14, 3, 9)},
        LenientCase{"2024-05-17T14:03:09", "en-US", At(2024, 5, 17, 14, 3, 9)},
        LenientCase{"2024-05-07 14:03:09", "en-GB", At(2024, 5, 7, 14, 3, 9)},
        // Ambiguous day and month: the culture's order decides.
        LenientCase{"05/07/2024 10:00:00", "en-US", At(2024, 5, 7, 10)},
        LenientCase{"05/07/2024 10:00:00", "en-GB", At(2024, 7, 5, 10)},
        // Written under the other order with a day above 12: taken the other way round.
        LenientCase{"5/17/2024 2:03:09 PM", "de-DE", At(2024, 5, 17, 14, 3, 9)},
        LenientCase{"5/17/2024 2:03:09 PM", "fr-FR", At(2024, 5, 17, 14, 3, 9)},
        LenientCase{"17.05.2024 14:03:09", "en-US", At(2024, 5, 17, 14, 3, 9)},
        // Not a date in any order.
        LenientCase{"", "en-US", std::nullopt}, LenientCase{"garbage", "en-US", std::nullopt},
        LenientCase{"13/13/2024 10:00:00", "en-US", std::nullopt},
        LenientCase{"2/30/2024 10:00:00", "en-US", std::nullopt},
        LenientCase{"5/17/2024 13:00:00 PM", "en-US", std::nullopt},
        LenientCase{"5/17/2024 14:03:09 XM", "en-US", std::nullopt},
        LenientCase{"5/17/2024 25:00", "en-US", std::nullopt},
        LenientCase{"5/17/2024 14", "en-US", std::nullopt},
        LenientCase{"5/17/2024x14:03", "en-US", std::nullopt},
        LenientCase{"14:03:09", "en-US", std::nullopt},
        LenientCase{"5/17/2024 14:03:09 PM extra", "en-US", std::nullopt}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace bt
