/*
 * Formats and parses doubles under a culture. Formatting first builds plain ASCII text with '.'
 * and '-', and Localise or LocaliseInto then swaps in the culture's separator and sign. Parsing
 * goes the other way: ParseWith rewrites the culture's text as plain ASCII and lets from_chars do
 * the rounding. The overloads without a culture use the current one.
 */
#include "platform/services/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>

#include "platform/services/Log.h"

namespace bt {
namespace {

// Fixed notation wins while -5 < exponent < 15, like .NET's "R" and "G" for doubles.
constexpr int kMinFixedExponent = -4;
constexpr int kMaxFixedExponent = 14;
constexpr int kMaxDecimals = 100;

// Called for NaN and the infinities; NaN carries no sign, and negative infinity takes the
// culture's.
std::string NonFinite(double value, const Culture& culture) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? culture.NegativeSign() + "Infinity" : std::string("Infinity");
}

// Writes the plain ASCII text with the culture's decimal separator and negative sign.
// Over `out`, reusing its room.
void LocaliseInto(std::string_view ascii, const Culture& culture, std::string& out) {
    // The output is emptied first, so the ASCII text must not be a view into it.
    out.clear();
    for (char c : ascii) {
        if (c == '.')
            out += culture.DecimalSeparator();
        else if (c == '-')
            out += culture.NegativeSign();
        else
            out += c;
    }
}

std::string Localise(std::string_view ascii, const Culture& culture) {
    std::string out;
    out.reserve(ascii.size() + 4);
    LocaliseInto(ascii, culture, out);
    return out;
}

// Adds one unit in the last place of a digit text ("12.99" -> "13.00", "9.9" -> "10.0").
void IncrementMagnitude(std::string& digits) {
    // Works from the right, turning nines into zeros until a digit can take the carry. The text
    // must have no sign, since a '-' would be counted up like a digit.
    for (size_t i = digits.size(); i-- > 0;) {
        char& c = digits[i];
        if (c == '.') continue;
        if (c != '9') {
            ++c;
            return;
        }
        c = '0';
    }
    // All digits were nines and are zeros now, so the carry becomes a new first digit.
    digits.insert(digits.begin(), '1');
}

std::string FixedAscii(double value, int decimals) {
    // Room for 309 integer digits, the point and every fractional digit a double can have.
    std::array<char, 1500> buf{};
    // One decimal more than asked for, to spot a possible tie: 2.5 with no decimals gives "2.5".
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::fixed, decimals + 1);
    std::string longer(buf.data(), end);
    // to_chars rounds exact ties to even; .NET rounds them away from zero. A tie is only
    // possible when the digit after the last kept one is a 5 with nothing behind it.
    if (longer.back() == '5') {
        // The final 5 may itself come from rounding. A double has at most 1074 fractional digits,
        // so 1100 show its exact value: 1.005 is really 1.00499... and is no tie.
        auto [fullEnd, ec2] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                            std::chars_format::fixed, 1100);
        std::string_view full(buf.data(), static_cast<size_t>(fullEnd - buf.data()));
        size_t point = full.find('.');
        std::string_view tail = full.substr(point + 1 + decimals + 1);
        if (std::all_of(tail.begin(), tail.end(), [](char c) { return c == '0'; })) {
            // With the 5 gone, the kept digits are raised by one, away from zero: 2.5 gives "3"
            // and -2.5 gives "-3".
            longer.pop_back();                     // drop the 5
            if (decimals == 0) longer.pop_back();  // and the point
            bool negative = longer.front() == '-';
            std::string magnitude = negative ? longer.substr(1) : longer;
            IncrementMagnitude(magnitude);
            return negative ? "-" + magnitude : magnitude;
        }
    }
    // Without a tie to_chars already rounds to the nearest value. A small negative number keeps
    // its sign, so -0.4 with no decimals gives "-0".
    auto [exactEnd, ec3] = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                         std::chars_format::fixed, decimals);
    return std::string(buf.data(), exactEnd);
}

bool ParseNonFinite(std::string_view body, bool negative, double& out) {
    auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    if (equalsIgnoreCase(body, "Infinity") || body == "\xE2\x88\x9E") {
        out = negative ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    // A signed NaN is not taken here and then fails in ParseWith for lack of digits.
    if (!negative && equalsIgnoreCase(body, "NaN")) {
        out = std::nan("");
        return true;
    }
    return false;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads blanks, a sign, digits with an optional decimal part, and an optional exponent. Grouping
// separators are not understood, so "1,234.5" fails when the decimal separator is a point.
std::optional<double> ParseWith(std::string_view text, std::string_view decimal,
                                std::string_view negativeSign) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    bool negative = false;
    // The culture's sign is tried first, then the ASCII ones. The test for an empty sign is needed
    // because every text starts with an empty string.
    if (!negativeSign.empty() && text.starts_with(negativeSign)) {
        negative = true;
        text.remove_prefix(negativeSign.size());
    } else if (text.starts_with('-')) {
        negative = true;
        text.remove_prefix(1);
    } else if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    double special = 0;
    if (ParseNonFinite(text, negative, special)) return special;

    // Rebuild a plain "digits.digitsE±digits" text and let from_chars round it exactly.
    std::string plain;
    plain.reserve(text.size() + 2);
    if (negative) plain += '-';
    size_t i = 0;
    // These counts estimate the size of the number in case from_chars finds it out of range and
    // gives no value.
    int mantissaDigits = 0;
    int leadingDigits = 0;  // integer digits from the first non-zero one
    int fractionZeros = 0;  // zeros after the point before the first non-zero digit
    bool seenNonZero = false;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        if (text[i] != '0') seenNonZero = true;
        if (seenNonZero) ++leadingDigits;
        plain += text[i++];
        ++mantissaDigits;
    }
    if (!decimal.empty() && text.substr(i).starts_with(decimal)) {
        i += decimal.size();
        plain += '.';
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            if (text[i] != '0') seenNonZero = true;
            if (!seenNonZero) ++fractionZeros;
            plain += text[i++];
            ++mantissaDigits;
        }
    }
    // One digit on either side is enough: ".5" and "5." pass, a lone separator does not.
    if (mantissaDigits == 0) return std::nullopt;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        size_t expStart = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            // Capped so that a long row of exponent digits can't overflow; a billion is already
            // far beyond what a double can hold.
            exponent = std::min<long long>(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
            ++i;
        }
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (i == expStart) return std::nullopt;
        if (expNegative) exponent = -exponent;
        plain += 'e';
        plain += std::to_string(exponent);
    }
    if (i != text.size()) return std::nullopt;

    double value = 0;
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // Checked before the error code, because from_chars reports where the number ends even when
    // its value is out of range.
    if (end != plain.data() + plain.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity, too small as zero, as .NET Core does.
        long long magnitude =
            leadingDigits > 0 ? leadingDigits + exponent : exponent - fractionZeros;
        // "1e400" has one leading digit, so 1 + 400 is positive and gives infinity. "0.001e-400"
        // has none, so -400 - 2 is negative and gives zero.
        value = magnitude > 0 ? HUGE_VAL : 0.0;
        if (negative) value = -value;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string NumberFormat::FormatRoundTrip(double value, const Culture& culture) {
    std::string out;
    FormatRoundTripInto(value, culture, out);
    return out;
}

// Takes the shortest digits and the exponent from to_chars's scientific form and lays them out
// again: 1234.5 arrives as "1.2345e+03" and becomes digits "12345" with exponent 3.
void NumberFormat::FormatRoundTripInto(double value, const Culture& culture, std::string& out) {
    if (!std::isfinite(value)) {
        out = NonFinite(value, culture);
        return;
    }
    // Laid out in a buffer first: the text of a money write every frame stays off the heap.
    std::array<char, 64> buf{};
    auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    std::string_view sci(buf.data(),
                         static_cast<size_t>(end - buf.data()));  // "-1.2345e+03", shortest digits
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    size_t e = sci.find('e');
    // The shortest form of a double has at most 17 digits, so this buffer can't fill up.
    std::array<char, 32> digitBuf{};
    size_t digitCount = 0;
    for (char c : sci.substr(0, e))
        if (c != '.') digitBuf[digitCount++] = c;
    std::string_view digits(digitBuf.data(), digitCount);
    int exponent = 0;
    // from_chars refuses a plus sign, so it is skipped; a minus is left in place to be read as
    // part of the number.
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(),
                    exponent);

    // The longest result, such as "-1.2345678901234567E-308", takes 24 characters, so put needs no
    // bounds check.
    std::array<char, 64> text{};
    size_t n = 0;
    auto put = [&](char c) { text[n++] = c; };
    auto putAll = [&](std::string_view part) {
        for (char c : part) put(c);
    };
    if (negative) put('-');
    // Zero is written on its own, after the sign, so negative zero gives "-0".
    if (digits == "0") {
        put('0');
    } else if (exponent >= kMinFixedExponent && exponent <= kMaxFixedExponent) {
        // Exponent 3 means four digits before the point, so "12345" becomes "1234.5".
        int integerDigits = exponent + 1;
        if (integerDigits <= 0) {
            putAll("0.");
            // Fills the gap behind the point: 0.0012 has exponent -3, so two zeros come before
            // "12".
            for (int i = 0; i < -integerDigits; ++i) put('0');
            putAll(digits);
        } else if (static_cast<int>(digits.size()) <= integerDigits) {
            putAll(digits);
            // Digits that end before the point are filled up with zeros: "15" with exponent 3
            // becomes "1500".
            for (size_t i = digits.size(); i < static_cast<size_t>(integerDigits); ++i) put('0');
        } else {
            putAll(digits.substr(0, static_cast<size_t>(integerDigits)));
            put('.');
            putAll(digits.substr(static_cast<size_t>(integerDigits)));
        }
    } else {
        put(digits[0]);
        if (digits.size() > 1) {
            put('.');
            putAll(digits.substr(1));
        }
        putAll(exponent < 0 ? "E-" : "E+");
        int magnitude = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits: 0.00001 gives "1E-05".
        if (magnitude < 10) put('0');
        // Writes straight into the buffer behind what put has stored, so the length has to be set
        // again afterwards.
        auto [expEnd, expEc] = std::to_chars(text.data() + n, text.data() + text.size(), magnitude);
        n = static_cast<size_t>(expEnd - text.data());
    }
    LocaliseInto(std::string_view(text.data(), n), culture, out);
}

std::string NumberFormat::FormatRoundTrip(double value) {
    return FormatRoundTrip(value, Culture::Current());
}

std::string NumberFormat::FormatFixed(double value, int decimals, const Culture& culture) {
    if (!std::isfinite(value)) return NonFinite(value, culture);
    // The limit also keeps the digits within FixedAscii's fixed buffer.
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    return Localise(FixedAscii(value, decimals), culture);
}

std::string NumberFormat::FormatFixed(double value, int decimals) {
    return FormatFixed(value, decimals, Culture::Current());
}

std::string NumberFormat::FormatPadded(int value, int width) {
    width = std::clamp(width, 0, 64);
    // Widened before negating, because the lowest int has no positive counterpart. The sign is not
    // counted in the width: -5 at width 3 gives "-005".
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    std::string digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string NumberFormat::FormatGeneral(double value, const Culture& culture) {
    return FormatRoundTrip(value, culture);
}

std::string NumberFormat::FormatGeneral(double value) {
    return FormatGeneral(value, Culture::Current());
}

// Knows "R" and "G", "F" with one or two digits, and patterns made of zeros alone. Any other
// format, a bare "F" included, is logged and treated as "G".
std::string NumberFormat::Format(double value, std::string_view format, const Culture& culture) {
    if (format == "R" || format == "r" || format == "G" || format == "g")
        return FormatRoundTrip(value, culture);
    if (format.size() >= 2 && format.size() <= 3 && (format[0] == 'F' || format[0] == 'f')) {
        int decimals = 0;
        auto [end, ec] =
            std::from_chars(format.data() + 1, format.data() + format.size(), decimals);
        if (ec == std::errc() && end == format.data() + format.size())
            return FormatFixed(value, decimals, culture);
    }
    if (!format.empty() &&
        std::all_of(format.begin(), format.end(), [](char c) { return c == '0'; })) {
        if (!std::isfinite(value)) return NonFinite(value, culture);
        std::string whole = FixedAscii(value, 0);
        bool negative = whole.front() == '-';
        // The sign comes off before padding so that the zeros go behind it: -7 with "000" gives
        // "-007".
        if (negative) whole.erase(0, 1);
        if (whole.size() < format.size()) whole.insert(0, format.size() - whole.size(), '0');
        // A custom pattern shows no sign on a value that rounds to zero.
        bool zero = std::all_of(whole.begin(), whole.end(), [](char c) { return c == '0'; });
        return Localise(negative && !zero ? "-" + whole : whole, culture);
    }
    // Shared by all calls and threads, hence the mutex. A format is remembered once warned about,
    // so text drawn again and again does not flood the log.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> warned;
    {
        std::lock_guard lock(mutex);
        if (warned.insert(std::string(format)).second)
            Log::Warning("unsupported number format \"" + std::string(format) + "\"; using \"G\"");
    }
    return FormatGeneral(value, culture);
}

std::string NumberFormat::Format(double value, std::string_view format) {
    return Format(value, format, Culture::Current());
}

std::optional<double> NumberFormat::ParseDouble(std::string_view text, const Culture& culture) {
    return ParseWith(text, culture.DecimalSeparator(), culture.NegativeSign());
}

std::optional<double> NumberFormat::ParseDouble(std::string_view text) {
    return ParseDouble(text, Culture::Current());
}

// Tries the current culture first, then the other common decimal separator, so an amount written
// under another culture can still be read.
std::optional<double> NumberFormat::ParseMoneyText(std::string_view text, const Culture& current) {
    std::optional<double> v = ParseDouble(text, current);
    if (!v) {
        // Under a point culture "1,50" fails the first read and gives 1.5 here. Text that is valid
        // in the current culture never gets this far.
        std::string_view other = current.DecimalSeparator() == "," ? "." : ",";
        v = ParseWith(text, other, current.NegativeSign());
    }
    // No amount of money is NaN or endless: such a text is as unreadable as "abc".
    if (v && !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<double> NumberFormat::ParseMoneyText(std::string_view text) {
    return ParseMoneyText(text, Culture::Current());
}

}  // namespace bt
