#pragma once
// One saved value, declared once: its key (or the pattern its keys are made from), how it is
// kept in the save, and what a save without it reads as. Every read and write of the value
// goes through its declaration, so a key, a default or an encoding is never spelled twice:
//
//     static constexpr SavedInt kCurrentStep{"CurrentStep", 0};
//     kCurrentStep.Get();  kCurrentStep.Set(3);
//     static constexpr SavedFlagPattern kIsOccupied{"isOccupied{0},{1}", false};
//     kIsOccupied.At(row, column).Get();
//
// scripts/checks/saved-keys reads the declarations and fails on a key text used anywhere else.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/services/DateTime.h"
#include "platform/store/KeyLookup.h"

namespace bt {

// --- how a value is kept

struct NoDefault {};  // the kind itself says what an absent key reads as

// A store integer (int), a store float (float), or a flag (bool): a store integer, 1 for true
// and 0 for false, of which only exactly 1 reads as true.
template <class T>
struct NumberEntry {
    using Value = T;
    using Default = T;
    using Input = T;
    static T Read(std::string_view key, T fallback);
    static T Read(std::string_view key, T fallback, KeyLookup& lookup);
    static void Write(std::string_view key, T value);
};
using IntEntry = NumberEntry<int>;
using FlagEntry = NumberEntry<bool>;
using FloatEntry = NumberEntry<float>;

// Money: a double kept as text, the shortest that reads back to the identical double in the
// current culture ("1234.5", "1E+15"). A text that is no amount reads as the default, with one
// error; a value that is not finite is refused with a warning (it would read back as nothing).
struct MoneyEntry {
    using Value = double;
    using Default = double;
    using Input = double;
    static double Read(std::string_view key, double fallback);
    static void Write(std::string_view key, double value);
    // True the first time KEY and TEXT are reported together: amounts are read every frame,
    // and a damaged text is said once, not at every read while nothing rewrites it.
    [[nodiscard]] static bool FirstReport(std::string_view key, std::string_view text);
};

// An amount the game never lets fall below 0 (a price, an income, a payout): kept as money; a
// stored negative reads as the default, with one warning.
struct AmountEntry {
    using Value = double;
    using Default = double;
    using Input = double;
    static double Read(std::string_view key, double fallback);
    static void Write(std::string_view key, double value) { MoneyEntry::Write(key, value); }
};

struct TextEntry {  // a store text
    using Value = std::string;
    using Default = std::string_view;
    using Input = std::string_view;
    static std::string Read(std::string_view key, std::string_view fallback);
    static void Write(std::string_view key, std::string_view value);
};

// A local date and time kept as text; each kind below says in which pattern.
struct DateText {
    using Value = std::string;
    using Default = NoDefault;
    using Input = std::string_view;
    static void Write(std::string_view key, std::string_view text);
};

// In one pattern whatever the culture, "05/17/2024 14:03:09"; an absent key reads as empty
// text (no time).
struct FixedDateEntry : DateText {
    static std::string Read(std::string_view key, NoDefault);
    static void Format(const DateTime& time, std::string& into);
    [[nodiscard]] static std::optional<DateTime> Parse(std::string_view text);
};

// In the current culture's general pattern (short date, long time), read back leniently under
// the culture current at reading; an absent key reads as now.
struct CultureDateEntry : DateText {
    static std::string Read(std::string_view key, NoDefault);
    static void Format(const DateTime& time, std::string& into);
    [[nodiscard]] static std::optional<DateTime> Parse(std::string_view text);
};

namespace saved_detail {
bool HasKey(std::string_view key);
void StampCommits(std::string key, std::function<void(std::string& into)> write);
std::string Compose(std::string_view pattern, std::string_view first, std::string_view second = {});
inline std::string PartText(int part) {
    return std::to_string(part);
}
inline std::string_view PartText(std::string_view part) {
    return part;
}
template <class Kind>
concept HasLookup = requires(std::string_view k, typename Kind::Default d, KeyLookup& l) {
    Kind::Read(k, d, l);
};
template <class Kind>
concept IsDate = requires(std::string_view t) {
    Kind::Parse(t);
};
}  // namespace saved_detail

// --- a value under one key

template <class Kind, class KeyText = std::string_view>
class Saved {
  public:
    using Value = typename Kind::Value;
    using Default = typename Kind::Default;

    constexpr Saved(KeyText key, Default fallback = {})
        : key_(std::move(key)), default_(fallback) {}

    [[nodiscard]] Value Get() const { return Kind::Read(key_, default_); }
    // For a value read every frame: LOOKUP remembers where its entry is (reads stay fresh).
    [[nodiscard]] Value Get(KeyLookup& lookup) const requires saved_detail::HasLookup<Kind> {
        return Kind::Read(key_, default_, lookup);
    }
    void Set(typename Kind::Input value) const { Kind::Write(key_, value); }
    [[nodiscard]] bool Stored() const { return saved_detail::HasKey(key_); }

    [[nodiscard]] constexpr std::string_view Key() const { return key_; }
    [[nodiscard]] constexpr Default DefaultValue() const { return default_; }

    // --- dates
    // The stored time; nothing when the text is no date in this kind's pattern.
    [[nodiscard]] std::optional<DateTime> Time() const requires saved_detail::IsDate<Kind> {
        return Kind::Parse(Get());
    }
    void SetTime(const DateTime& time) const requires saved_detail::IsDate<Kind> {
        std::string text;
        Kind::Format(time, text);
        Kind::Write(key_, text);
    }
    // From now on every commit of the save also writes NOW() here, in the same transaction.
    void StampEveryCommit(DateTime (*now)()) const requires saved_detail::IsDate<Kind> {
        saved_detail::StampCommits(std::string(key_),
                                   [now](std::string& into) { Kind::Format(now(), into); });
    }

  private:
    KeyText key_;
    Default default_;
};

// --- values under keys made from a pattern: "{0}" and "{1}" stand for the parts given to At

template <class Kind>
class SavedPattern {
  public:
    using Default = typename Kind::Default;
    using Entry = Saved<Kind, std::string>;

    constexpr SavedPattern(std::string_view pattern, Default fallback = {})
        : pattern_(pattern), default_(fallback) {}

    // "isOccupied{0},{1}" at (2, 0) is "isOccupied2,0"; "{0}CapPartToIndex" at "Player" is
    // "PlayerCapPartToIndex".
    template <class First, class... Second>
    requires(sizeof...(Second) <= 1) [[nodiscard]] Entry
        At(const First& first, const Second&... second) const {
        return Entry(KeyAt(first, second...), default_);
    }
    template <class First, class... Second>
    requires(sizeof...(Second) <= 1) [[nodiscard]] std::string
        KeyAt(const First& first, const Second&... second) const {
        return saved_detail::Compose(pattern_, saved_detail::PartText(first),
                                     saved_detail::PartText(second)...);
    }

    [[nodiscard]] constexpr std::string_view Pattern() const { return pattern_; }
    [[nodiscard]] constexpr Default DefaultValue() const { return default_; }

  private:
    std::string_view pattern_;
    Default default_;
};

using SavedInt = Saved<IntEntry>;
using SavedFlag = Saved<FlagEntry>;
using SavedFloat = Saved<FloatEntry>;
using SavedMoney = Saved<MoneyEntry>;
using SavedAmount = Saved<AmountEntry>;
using SavedString = Saved<TextEntry>;
using SavedFixedDate = Saved<FixedDateEntry>;
using SavedCultureDate = Saved<CultureDateEntry>;
using SavedIntPattern = SavedPattern<IntEntry>;
using SavedFlagPattern = SavedPattern<FlagEntry>;

}  // namespace bt
