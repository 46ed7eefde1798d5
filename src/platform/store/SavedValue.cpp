/*
 * Turns typed values into store entries and back: numbers and flags become ints or floats; texts,
 * dates and money become strings. The declarations in SavedValue.h call these Read and Write
 * pairs, which reach the save through SaveStore. Money takes the longest path: Write fills a cache
 * entry per key before storing, and Read parses only when the stored text or the culture differs
 * from that entry. The cache and the set of reported texts are function statics without a lock, so
 * money calls must stay on one thread.
 */
#include "platform/store/SavedValue.h"

#include <cmath>
#include <set>
#include <type_traits>
#include <vector>

#include "platform/services/Clock.h"
#include "platform/services/Log.h"
#include "platform/services/NumberFormat.h"
#include "platform/store/SaveStore.h"

namespace bt {

// --- numbers and texts

template <class T>
T NumberEntry<T>::Read(std::string_view key, T fallback) {
    if constexpr (std::is_same_v<T, float>) {
        return SaveStore::GetFloat(key, fallback);
    } else if constexpr (std::is_same_v<T, bool>) {
        // The fallback is encoded like a stored flag, so a missing key with fallback true compares
        // 1 == 1 and comes back true.
        return SaveStore::GetInt(key, fallback ? 1 : 0) == 1;
    } else {
        return SaveStore::GetInt(key, fallback);
    }
}
template <class T>
T NumberEntry<T>::Read(std::string_view key, T fallback, KeyLookup& lookup) {
    if constexpr (std::is_same_v<T, float>) {
        return SaveStore::GetFloat(key, fallback, lookup);
    } else if constexpr (std::is_same_v<T, bool>) {
        return SaveStore::GetInt(key, fallback ? 1 : 0, lookup) == 1;
    } else {
        return SaveStore::GetInt(key, fallback, lookup);
    }
}
template <class T>
void NumberEntry<T>::Write(std::string_view key, T value) {
    if constexpr (std::is_same_v<T, float>) {
        SaveStore::SetFloat(key, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        SaveStore::SetInt(key, value ? 1 : 0);
    } else {
        SaveStore::SetInt(key, value);
    }
}
// The member bodies are visible only in this source file, so other files link against these three
// instantiations; another number type needs its own line here.
template struct NumberEntry<int>;
template struct NumberEntry<bool>;
template struct NumberEntry<float>;

std::string TextEntry::Read(std::string_view key, std::string_view fallback) {
    return SaveStore::GetString(key, fallback);
}
void TextEntry::Write(std::string_view key, std::string_view value) {
    SaveStore::SetString(key, value);
}

// --- dates

void DateText::Write(std::string_view key, std::string_view text) {
    SaveStore::SetString(key, text);
}

std::string FixedDateEntry::Read(std::string_view key, NoDefault) {
    return SaveStore::GetString(key, "");
}
void FixedDateEntry::Format(const DateTime& time, std::string& into) {
    time.FormatFixedPattern(into);
}
std::optional<DateTime> FixedDateEntry::Parse(std::string_view text) {
    return DateTime::ParseFixedPattern(text);
}

std::string CultureDateEntry::Read(std::string_view key, NoDefault) {
    // The current time is formatted on each read, even when the key is present, and is not stored:
    // an absent key answers with a later time on a later read.
    return SaveStore::GetString(key, Clock::Now().FormatGeneral());
}
void CultureDateEntry::Format(const DateTime& time, std::string& into) {
    into = time.FormatGeneral();
}
std::optional<DateTime> CultureDateEntry::Parse(std::string_view text) {
    return DateTime::ParseLenient(text);
}

// --- money

namespace {

std::optional<double> ReadMoney(std::string_view text) {
    // An empty text counts as 0, not as damage, so the caller's default is not used for it.
    if (text.empty()) return 0.0;
    return NumberFormat::ParseMoneyText(text);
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

// Searches linearly and adds an entry for a key not seen before. The reference is good only until
// another new key is added, since growing the vector moves its entries.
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

bool MoneyEntry::FirstReport(std::string_view key, std::string_view text) {
    static std::set<std::string> reported;
    constexpr std::size_t kMostRemembered = 4096;
    // The NUL keeps key and text apart: without it "ab" with "c" and "a" with "bc" would make the
    // same entry.
    std::string entry = std::string(key) + '\0' + std::string(text);
    if (reported.count(entry)) return false;
    // At 4096 pairs the set stops growing; a new pair after that is not remembered and answers
    // true each time.
    if (reported.size() < kMostRemembered) reported.insert(std::move(entry));
    return true;
}

void MoneyEntry::Write(std::string_view key, double value) {
    if (!std::isfinite(value)) {
        Log::Warning("save: refused " + NumberFormat::FormatRoundTrip(value) + " for \"" +
                     std::string(key) + "\"; it keeps " +
                     NumberFormat::FormatRoundTrip(Read(key, 0)));
        return;
    }
    MoneyText& money = MoneyTextOf(key);
    const Culture& culture = Culture::Current();
    // Formats into the cached string to reuse its room. Text, culture and amount are updated
    // together, so the next Read under this culture returns the double without parsing.
    NumberFormat::FormatRoundTripInto(value, culture, money.text);
    money.Remember(culture, value);
    SaveStore::SetString(key, money.text);
}

double MoneyEntry::Read(std::string_view key, double fallback) {
    auto stored = SaveStore::PeekText(key);
    if (!stored) return fallback;
    MoneyText& money = MoneyTextOf(key);
    if (money.text == *stored && money.Under(Culture::Current())) return money.value;
    std::string text(*stored);
    auto value = ReadMoney(text);
    if (value && !std::isfinite(*value)) value.reset();  // no amount a write would make
    // Only a usable amount enters the cache, so a damaged text is parsed again on each read and
    // cannot come back as a cached value.
    if (value) {
        money.text = text;
        money.Remember(Culture::Current(), *value);
    }
    if (!value) {
        // A damaged entry: keep playing on the default; the text stays until the next write.
        if (FirstReport(key, text))
            Log::Error("save: \"" + std::string(key) + "\" holds \"" + text +
                       "\", which is no amount; using " + NumberFormat::FormatRoundTrip(fallback));
        return fallback;
    }
    return *value;
}

double AmountEntry::Read(std::string_view key, double fallback) {
    double value = MoneyEntry::Read(key, fallback);
    if (value >= 0) return value;
    // An absent key with a negative fallback also gets here; PeekText then gives nothing and no
    // warning is logged.
    if (auto text = SaveStore::PeekText(key); text && MoneyEntry::FirstReport(key, *text))
        Log::Warning("save: \"" + std::string(key) + "\" holds " +
                     NumberFormat::FormatRoundTrip(value) + ", below 0; using " +
                     NumberFormat::FormatRoundTrip(fallback));
    return fallback;
}

// --- keys

namespace saved_detail {

bool HasKey(std::string_view key) {
    return SaveStore::HasKey(key);
}

void StampCommits(std::string key, std::function<void(std::string& into)> write) {
    SaveStore::StampCommits(std::move(key), std::move(write));
}

std::string Compose(std::string_view pattern, std::string_view first, std::string_view second) {
    std::string key;
    key.reserve(pattern.size() + first.size() + second.size());
    // One pass over the pattern: inserted parts are not scanned again, so a part that reads "{1}"
    // stays as text. "x{0}y{2}" with first "7" gives "x7y{2}", since only the digits 0 and 1 are
    // replaced.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            (pattern[i + 1] == '0' || pattern[i + 1] == '1')) {
            key += pattern[i + 1] == '0' ? first : second;
            i += 2;
        } else {
            key += pattern[i];
        }
    }
    return key;
}

}  // namespace saved_detail

}  // namespace bt
