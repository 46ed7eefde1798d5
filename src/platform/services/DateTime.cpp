/*
 * Converts between calendar fields, date texts and one count of 100 ns ticks since 0001-01-01.
 * Dates pass through a day number relative to 1970: DaysFromCivil and CivilFromDays map it to and
 * from year, month and day, and kEpochDay shifts it to the tick origin. The parsers only split
 * text into numbers and hand them to FromParts, which does the range checks. The private
 * constructor checks nothing, so whatever calls it must already hold ticks between 0 and
 * kMaxTicks; the field getters rely on that.
 */
#include "platform/services/DateTime.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace bt {
namespace {

// Proleptic Gregorian day numbers relative to 1970-01-01 (H. Hinnant's civil algorithms).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its shifted year and the month formula needs no leap case.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are moved down by 399 first to get
    // the floor: year -1 gives era -1 and year 399 of that era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March, with March as month 0. For 17 May that is (153 * 2 + 2) / 5 = 61 days
    // before May, plus 16, so 77.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil, working down from era to day of era, year of era, day of year and
// month, again with years that start in March.
constexpr Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: day 146096 would otherwise give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year they belong to, undoing the shift.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr int64_t kEpochDay = -DaysFromCivil(1, 1, 1);  // day number of 1970-01-01 from 0001
// The last tick before year 10000. It is about 3.2e18, so the sum of two in-range tick counts
// still fits in an int64_t.
constexpr int64_t kMaxTicks = (DaysFromCivil(10000, 1, 1) + kEpochDay) * DateTime::kTicksPerDay - 1;
static_assert(CivilFromDays(DaysFromCivil(2024, 2, 29)).day == 29);

// The month must be 1 to 12, because it indexes the table directly.
int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Cursor over a date text for the parsers below.
struct Reader {
    std::string_view s;
    size_t i = 0;

    [[nodiscard]] bool AtEnd() const { return i >= s.size(); }
    // The '\0' at the end of the text matches no separator or expected letter, so Take and the
    // separator checks need no bounds test of their own.
    [[nodiscard]] char Peek() const { return AtEnd() ? '\0' : s[i]; }
    bool SkipBlanks() {
        size_t start = i;
        while (!AtEnd() && (s[i] == ' ' || s[i] == '\t')) ++i;
        return i > start;
    }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++i;
        return true;
    }
    // A run of 1..maxDigits digits; `digits` tells how many were read.
    bool Number(int maxDigits, int& value, int& digits) {
        value = 0;
        digits = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            // One digit too many fails the read instead of being left for the next field: "123" is
            // no two-digit number. The cursor has moved by then, so callers give up rather than
            // retry.
            if (digits == maxDigits) return false;
            value = value * 10 + (s[i] - '0');
            ++digits;
            ++i;
        }
        return digits > 0;
    }
    bool Number(int maxDigits, int& value) {
        int digits = 0;
        return Number(maxDigits, value, digits);
    }
    std::string_view Word() {
        size_t start = i;
        while (!AtEnd() && !std::isdigit(static_cast<unsigned char>(s[i])) && s[i] != ' ' &&
               s[i] != '\t')
            ++i;
        return s.substr(start, i - start);
    }
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    double millisecond = 0;
};

// "H:mm[:ss[.fff]][ tt]" to the end of the text.
bool ReadTime(Reader& r, const Culture& culture, TimeOfDay& t) {
    // Hours and minutes are only limited to two digits here; 25:00 gets through and is refused
    // later by FromParts.
    if (!r.Number(2, t.hour) || !r.Take(':') || !r.Number(2, t.minute)) return false;
    if (r.Take(':')) {
        if (!r.Number(2, t.second)) return false;
        if (r.Take('.')) {
            double scale = 100.0;
            int digits = 0;
            while (!r.AtEnd() && std::isdigit(static_cast<unsigned char>(r.Peek()))) {
                // Each digit weighs a tenth of the one before, starting at 100 ms: ".25" adds 200
                // and 50. Seven digits reach down to one tick, and an eighth fails the read.
                t.millisecond += (r.s[r.i++] - '0') * scale;
                scale /= 10.0;
                if (++digits > 7) return false;
            }
            if (digits == 0) return false;
        }
    }
    r.SkipBlanks();
    // Without a designator the hour is taken as a 24-hour one.
    if (r.AtEnd()) return true;
    std::string_view word = r.Word();
    r.SkipBlanks();
    if (!r.AtEnd()) return false;
    // The English designators are accepted beside the culture's own. The word can't be empty here:
    // that happens when a digit follows, and the end test above has then already failed.
    bool am = EqualsIgnoreCase(word, culture.AMDesignator()) || EqualsIgnoreCase(word, "AM");
    bool pm = EqualsIgnoreCase(word, culture.PMDesignator()) || EqualsIgnoreCase(word, "PM");
    if ((!am && !pm) || t.hour > 12) return false;
    // Twelve is the zero hour of its half day: 12 AM becomes 0, 12 PM becomes 12 and 2 PM becomes
    // 14.
    if (t.hour == 12) t.hour = 0;
    if (pm) t.hour += 12;
    return true;
}

bool IsDateSeparator(char c) {
    return c == '/' || c == '.' || c == '-';
}

// The window runs from 1950 to 2049: 49 reads as 2049 and 50 as 1950.
int WindowTwoDigitYear(int yy) {
    return yy <= 49 ? 2000 + yy : 1900 + yy;
}

void AppendNumber(std::string& out, int value, int width) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, double millisecond) {
    // The month is tested before DaysInMonth uses it as an index. Writing the millisecond test as
    // a negated comparison also turns NaN away.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || !(millisecond >= 0) || millisecond >= 1000)
        return std::nullopt;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Rounds to the nearest tick but stays inside the second: 999.99996 ms would round to
    // 10,000,000 ticks and spill into the next second, past kMaxTicks at the very end of 9999.
    int64_t fraction = std::min<int64_t>(std::llround(millisecond * 10'000.0), kTicksPerSecond - 1);
    int64_t ticks = (days + kEpochDay) * kTicksPerDay +
                    ((hour * 60LL + minute) * 60LL + second) * kTicksPerSecond + fraction;
    return DateTime(ticks);
}

DateTime DateTime::FromTicks(int64_t ticks) {
    return DateTime(std::clamp<int64_t>(ticks, 0, kMaxTicks));
}
DateTime DateTime::MinValue() {
    return DateTime(0);
}
DateTime DateTime::MaxValue() {
    return DateTime(kMaxTicks);
}

DateTime DateTime::FromDaysSinceEpoch(int64_t days, double secondsIntoDay) {
    constexpr int64_t kDayCount = kMaxTicks / kTicksPerDay + 1;  // days from 0001 to 9999
    // Both limits are checked before the multiplication, which could overflow for a far-off day
    // number. Seconds that are negative or longer than a day carry into other days through
    // AddSeconds.
    if (days < -kEpochDay) return MinValue();
    if (days >= kDayCount - kEpochDay) return MaxValue();
    return DateTime((days + kEpochDay) * kTicksPerDay).AddSeconds(secondsIntoDay);
}

int64_t DateTime::DaysSinceEpoch() const noexcept {
    // Ticks are never negative, so the truncating division is already a floor; days before 1970
    // turn negative only through the subtraction.
    return ticks_ / kTicksPerDay - kEpochDay;
}
int DateTime::Year() const noexcept {
    return CivilFromDays(DaysSinceEpoch()).year;
}
int DateTime::Month() const noexcept {
    return CivilFromDays(DaysSinceEpoch()).month;
}
int DateTime::Day() const noexcept {
    return CivilFromDays(DaysSinceEpoch()).day;
}
int DateTime::Hour() const noexcept {
    return static_cast<int>(ticks_ % kTicksPerDay / (3600 * kTicksPerSecond));
}
int DateTime::Minute() const noexcept {
    return static_cast<int>(ticks_ % (3600 * kTicksPerSecond) / (60 * kTicksPerSecond));
}
int DateTime::Second() const noexcept {
    return static_cast<int>(ticks_ % (60 * kTicksPerSecond) / kTicksPerSecond);
}
double DateTime::Millisecond() const noexcept {
    return static_cast<double>(ticks_ % kTicksPerSecond) / 10'000.0;
}

DateTime DateTime::AddSeconds(double seconds) const {
    if (std::isnan(seconds)) return *this;
    // Sum in integer ticks: a double cannot hold today's tick count to the tick.
    long double delta = static_cast<long double>(seconds) * kTicksPerSecond;
    // Leaving early for huge or infinite steps keeps llround within range and the sum below free
    // of overflow.
    if (delta >= static_cast<long double>(kMaxTicks)) return MaxValue();
    if (delta <= -static_cast<long double>(kMaxTicks)) return MinValue();
    int64_t step = std::llround(static_cast<double>(delta));
    return DateTime(std::clamp<int64_t>(ticks_ + step, 0, kMaxTicks));
}

double DateTime::SecondsBetween(const DateTime& later, const DateTime& earlier) {
    // Subtracts as integers first, so the difference is exact before it becomes a double. It is
    // negative when the arguments are in the opposite order.
    return static_cast<double>(later.ticks_ - earlier.ticks_) / kTicksPerSecond;
}

std::optional<DateTime> DateTime::FromText(std::string_view text) {
    // Year first with dashes; the rest is the lenient reader's ISO branch.
    if (text.size() < 10 || text[4] != '-' ||
        !std::all_of(text.begin(), text.begin() + 4,
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    // Four leading digits force the year-first branch, so the culture matters here only for its
    // AM/PM designators.
    return ParseLenient(text, Culture::Invariant());
}

std::string DateTime::FormatFixedPattern() const {
    std::string text;
    FormatFixedPattern(text);
    return text;
}

void DateTime::FormatFixedPattern(std::string& into) const {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", Month(), Day(), Year(), Hour(),
                  Minute(), Second());
    into.assign(buf);
}

std::optional<DateTime> DateTime::ParseFixedPattern(std::string_view text) {
    static constexpr std::string_view shape = "00/00/0000 00:00:00";
    if (text.size() != shape.size()) return std::nullopt;
    for (size_t i = 0; i < shape.size(); ++i) {
        bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        // A '0' in the shape stands for any digit; other characters must match exactly. The equal
        // length checked above keeps the index valid.
        if (shape[i] == '0' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    auto field = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    // The shape allows values such as month 13, which FromParts then refuses.
    return FromParts(field(6, 4), field(0, 2), field(3, 2), field(11, 2), field(14, 2),
                     field(17, 2));
}

std::string DateTime::FormatGeneral(const Culture& culture) const {
    std::string pattern = culture.ShortDatePattern() + " " + culture.LongTimePattern();
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        // A single letter prints without padding and a longer run pads to two digits: May is "5"
        // for "M" and "05" for "MM".
        int width = run >= 2 ? 2 : 1;
        switch (c) {
            case 'd':
                AppendNumber(out, Day(), width);
                break;
            case 'M':
                AppendNumber(out, Month(), width);
                break;
            case 'y':
                // Two letters give the last two digits of the year; other runs give the whole
                // year, padded to the run's length.
                if (run == 2)
                    AppendNumber(out, Year() % 100, 2);
                else
                    AppendNumber(out, Year(), static_cast<int>(run));
                break;
            case 'H':
                AppendNumber(out, Hour(), width);
                break;
            case 'h':
                // On a 12-hour clock both 0 and 12 show as 12, and 14 shows as 2.
                AppendNumber(out, Hour() % 12 == 0 ? 12 : Hour() % 12, width);
                break;
            case 'm':
                AppendNumber(out, Minute(), width);
                break;
            case 's':
                AppendNumber(out, Second(), width);
                break;
            case 't': {
                const std::string& designator =
                    Hour() < 12 ? culture.AMDesignator() : culture.PMDesignator();
                out += run >= 2 ? designator : designator.substr(0, 1);
                break;
            }
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseLenient(std::string_view text, const Culture& culture) {
    Reader r{text};
    r.SkipBlanks();
    int a = 0, b = 0, c = 0, aDigits = 0, cDigits = 0;
    // The digit count is kept because it later tells a leading year from a day or month.
    if (!r.Number(4, a, aDigits) || !IsDateSeparator(r.Peek())) return std::nullopt;
    ++r.i;
    int bDigits = 0;
    if (!r.Number(2, b, bDigits) || !IsDateSeparator(r.Peek())) return std::nullopt;
    ++r.i;
    if (!r.Number(4, c, cDigits)) return std::nullopt;
    r.Take('.');  // "17.05.2024." is how some write a German date

    TimeOfDay t;
    bool blank = r.SkipBlanks();
    if (!r.AtEnd()) {
        // A time must be set off from the date by blanks or a capital 'T'.
        if (!blank && !r.Take('T')) return std::nullopt;
        r.SkipBlanks();
        if (!ReadTime(r, culture, t)) return std::nullopt;
    }
    auto make = [&](int year, int month, int day) {
        return FromParts(year, month, day, t.hour, t.minute, t.second, t.millisecond);
    };
    if (aDigits == 4) {  // year first: always year, month, day
        if (cDigits > 2) return std::nullopt;
        return make(a, b, c);
    }
    if (aDigits > 2) return std::nullopt;
    int year = cDigits <= 2 ? WindowTwoDigitYear(c) : c;
    int first = culture.DayBeforeMonth() ? b : a;  // the month in the culture's order
    int second = culture.DayBeforeMonth() ? a : b;
    // "17/05/2024" under a month-first culture fails as month 17 and is read as 17 May by the
    // second try. "05/06/2024" is valid both ways, so the culture's order stands.
    if (auto inOrder = make(year, first, second)) return inOrder;
    return make(year, second, first);
}

std::string DateTime::ToIsoString() const {
    char buf[96];
    // Milliseconds are cut, not rounded, so 999.9 prints as 999 and never needs a fourth digit.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", Year(), Month(), Day(),
                  Hour(), Minute(), Second(), static_cast<int>(Millisecond()));
    return buf;
}

}  // namespace bt
