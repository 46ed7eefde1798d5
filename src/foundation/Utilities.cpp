#include "foundation/Utilities.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/services/NumberFormat.h"
#include "platform/store/SaveStore.h"

namespace bt {
namespace {

struct Magnitude {
    double threshold;
    const char* suffix;
};
constexpr Magnitude kMagnitudes[] = {{1e18, " AB"}, {1e15, " AA"}, {1e12, " T"},
                                     {1e9, " B"},   {1e6, " M"},   {1e3, " K"}};

std::optional<double> ReadMoney(std::string_view text) {
    if (text.empty()) return 0.0;
    return NumberFormat::ParseMoneyText(text);
}

// Amounts are read every frame: a damaged text is reported once per key and text, not at
// every read while nothing rewrites it.
bool FirstReport(std::string_view key, std::string_view text) {
    static std::set<std::string> reported;
    constexpr std::size_t kMostRemembered = 4096;
    std::string entry = std::string(key) + '\0' + std::string(text);
    if (reported.count(entry)) return false;
    if (reported.size() < kMostRemembered) reported.insert(std::move(entry));
    return true;
}

// The last text seen or written under each money key and the amount it reads as. Money is read
// and written every frame; the text is parsed again only when the store holds another one
// (a console write, another culture), so a steady frame neither copies nor parses.
struct MoneyText {
    std::string key;
    std::string text;
    std::string decimal, negative;  // the culture it was read or written under
    double value = 0;

    [[nodiscard]] bool Under(const Culture& c) const {
        return decimal == c.DecimalSeparator() && negative == c.NegativeSign();
    }
    void Remember(const Culture& c, double amount) {
        if (!Under(c)) {
            decimal = c.DecimalSeparator();
            negative = c.NegativeSign();
        }
        value = amount;
    }
};

MoneyText& MoneyTextOf(std::string_view key) {
    static std::vector<MoneyText> known;
    for (MoneyText& m : known) {
        if (m.key == key) return m;
    }
    MoneyText& added = known.emplace_back();
    added.key = key;
    added.text.reserve(32);
    return added;
}

}  // namespace

void Utilities::SetDouble(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        Log::Warning("save: refused " + NumberFormat::FormatRoundTrip(value) + " for \"" +
                     std::string(key) + "\"; it keeps " +
                     NumberFormat::FormatRoundTrip(GetDouble(key, 0)));
        return;
    }
    MoneyText& money = MoneyTextOf(key);
    const Culture& culture = Culture::Current();
    NumberFormat::FormatRoundTripInto(value, culture, money.text);
    money.Remember(culture, value);
    SaveStore::SetString(key, money.text);
}

double Utilities::GetDouble(std::string_view key, double defaultValue) {
    auto stored = SaveStore::PeekText(key);
    if (!stored) return defaultValue;
    MoneyText& money = MoneyTextOf(key);
    if (money.text == *stored && money.Under(Culture::Current())) return money.value;
    std::string text(*stored);
    auto value = ReadMoney(text);
    if (value && !std::isfinite(*value)) value.reset();  // no amount a write would make
    if (value) {
        money.text = text;
        money.Remember(Culture::Current(), *value);
    }
    if (!value) {
        // A damaged entry: keep playing on the default; the text stays until the next write.
        if (FirstReport(key, text))
            Log::Error("save: \"" + std::string(key) + "\" holds \"" + text +
                       "\", which is no amount; using " +
                       NumberFormat::FormatRoundTrip(defaultValue));
        return defaultValue;
    }
    return *value;
}

double Utilities::GetAmount(std::string_view key, double defaultValue) {
    double value = GetDouble(key, defaultValue);
    if (value >= 0) return value;
    if (auto text = SaveStore::PeekText(key); text && FirstReport(key, *text))
        Log::Warning("save: \"" + std::string(key) + "\" holds " +
                     NumberFormat::FormatRoundTrip(value) + ", below 0; using " +
                     NumberFormat::FormatRoundTrip(defaultValue));
    return defaultValue;
}

double Utilities::AddMoney(double balance, double change) {
    if (!std::isfinite(change)) {
        Log::Warning("money: refused a change of " + NumberFormat::FormatRoundTrip(change) +
                     "; the amount stays " + NumberFormat::FormatRoundTrip(balance));
        return balance;
    }
    double sum = balance + change;
    if (std::isfinite(sum)) return sum;
    return std::copysign(std::numeric_limits<double>::max(), sum);
}

std::string Utilities::DoubleToString(double target) {
    return NumberFormat::FormatRoundTrip(target);
}

double Utilities::StringToDouble(std::string_view target) {
    auto value = ReadMoney(target);
    if (!value) {
        if (FirstReport("", target))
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
        bool exact = std::fmod(score, row->threshold) == 0;
        text = (exact ? NumberFormat::FormatGeneral(q) : NumberFormat::Format(q, formate)) +
               row->suffix;
    } else {
        text = NumberFormat::FormatFixed(score, 0);
    }
    return isItDollar ? "$" + text : text;
}

double Utilities::Lerp(double a, double b, double t) {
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
