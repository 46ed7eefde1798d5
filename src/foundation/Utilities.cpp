/*
 * Moves money between numbers, saved text and screen text, and guards the arithmetic against
 * values that are not finite. The save accessors pass straight through to MoneyEntry or
 * AmountEntry. The text conversions rest on NumberFormat, while CashFormatter adds its own table
 * of magnitudes.
 */
#include "foundation/Utilities.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/services/Log.h"
#include "platform/services/NumberFormat.h"
#include "platform/store/SavedValue.h"

namespace bt {
namespace {

struct Magnitude {
    double threshold;
    const char* suffix;
};
// Largest first, because CashFormatter takes the first row whose threshold the score reaches; in
// rising order 5e6 would stop at " K".
constexpr Magnitude kMagnitudes[] = {{1e18, " AB"}, {1e15, " AA"}, {1e12, " T"},
                                     {1e9, " B"},   {1e6, " M"},   {1e3, " K"}};

}  // namespace

void Utilities::SetDouble(std::string_view key, double value) {
    MoneyEntry::Write(key, value);
}

double Utilities::GetDouble(std::string_view key, double defaultValue) {
    return MoneyEntry::Read(key, defaultValue);
}

double Utilities::GetAmount(std::string_view key, double defaultValue) {
    return AmountEntry::Read(key, defaultValue);
}

double Utilities::AddMoney(double balance, double change) {
    if (!std::isfinite(change)) {
        Log::Warning("money: refused a change of " + NumberFormat::FormatRoundTrip(change) +
                     "; the amount stays " + NumberFormat::FormatRoundTrip(balance));
        return balance;
    }
    double sum = balance + change;
    if (std::isfinite(sum)) return sum;
    // Two finite amounts can still overflow: the largest double plus itself gives infinity, which
    // becomes the largest double again with its sign kept.
    return std::copysign(std::numeric_limits<double>::max(), sum);
}

std::string Utilities::DoubleToString(double target) {
    return NumberFormat::FormatRoundTrip(target);
}

double Utilities::StringToDouble(std::string_view target) {
    // Empty text counts as 0 without an error; only text that fails to parse reaches the log.
    auto value = target.empty() ? std::optional<double>(0.0) : NumberFormat::ParseMoneyText(target);
    if (!value) {
        if (MoneyEntry::FirstReport("", target))
            Log::Error("\"" + std::string(target) + "\" is no amount; reading it as 0");
        return 0;
    }
    return *value;
}

std::string Utilities::CashFormatter(double score, bool isItDollar, std::string_view formate) {
    std::string text;
    const Magnitude* row = nullptr;
    for (const auto& m : kMagnitudes) {
        if (score >= m.threshold) {
            row = &m;
            break;
        }
    }
    if (row) {
        double q = score / row->threshold;
        // A whole multiple drops the decimals: 5e6 leaves no remainder and gives "5 M", while 1500
        // leaves 500 and is written through formate.
        bool exact = std::fmod(score, row->threshold) == 0;
        text = (exact ? NumberFormat::FormatGeneral(q) : NumberFormat::Format(q, formate)) +
               row->suffix;
    } else {
        text = NumberFormat::FormatFixed(score, 0);
    }
    return isItDollar ? "$" + text : text;
}

double Utilities::Lerp(double a, double b, double t) {
    // T is held to 0..1, so Lerp(10, 20, 1.5) gives 20.
    if (t <= 0)
        t = 0;
    else if (t > 1)
        t = 1;
    double result = (b - a) * t + a;
    if (std::isnan(result)) {
        Log::Info(NumberFormat::FormatRoundTrip(a));
        Log::Info(NumberFormat::FormatRoundTrip(b));
        Log::Info(NumberFormat::FormatRoundTrip(b - a));
        Log::Info("valueToReturn");
        // A player's game goes on.
    }
    return result;
}

}  // namespace bt
