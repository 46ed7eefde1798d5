#pragma once
// A regional setting as the game sees it: how numbers and dates are written. A small fixed
// table of cultures; the process-wide current one drives the money texts and the cooldown date.

#include <optional>
#include <string>
#include <string_view>

namespace bt {

class Culture {
  public:
    // --- lookup
    [[nodiscard]] static const Culture& Invariant();
    // "en-US", "de_DE.UTF-8", "fr", "invariant", "" ...; nullopt for a culture we do not know.
    [[nodiscard]] static std::optional<Culture> Get(std::string_view name);
    // LC_ALL, then LC_NUMERIC, then LANG (the first one set wins); "C"/"POSIX" are invariant;
    // an unknown region of a known language takes that language's culture; else en-US.
    [[nodiscard]] static Culture FromEnvironment();
    // The start-up rule: the command line's name when given and known, else the environment.
    // An unknown name is logged and falls back to the environment.
    [[nodiscard]] static Culture Resolve(std::optional<std::string_view> commandLineName);

    // --- process-wide current culture (main thread; en-US until the host sets it)
    [[nodiscard]] static const Culture& Current();
    static void SetCurrent(Culture culture);

    // --- properties
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }  // "" = invariant
    [[nodiscard]] bool IsInvariant() const noexcept { return name_.empty(); }
    [[nodiscard]] const std::string& DecimalSeparator() const noexcept { return decimal_; }
    [[nodiscard]] const std::string& NegativeSign() const noexcept { return negative_; }
    [[nodiscard]] const std::string& GroupSeparator() const noexcept { return group_; }
    [[nodiscard]] const std::string& ShortDatePattern() const noexcept { return shortDate_; }
    [[nodiscard]] const std::string& LongTimePattern() const noexcept { return longTime_; }
    [[nodiscard]] const std::string& AMDesignator() const noexcept { return am_; }
    [[nodiscard]] const std::string& PMDesignator() const noexcept { return pm_; }
    // True when the short date writes the day before the month ("dd/MM/yyyy").
    [[nodiscard]] bool DayBeforeMonth() const noexcept;
    // "invariant" for the invariant culture, else the name; for log lines.
    [[nodiscard]] std::string DisplayName() const { return IsInvariant() ? "invariant" : name_; }

    bool operator==(const Culture&) const = default;

    struct Definition {
        std::string name;
        std::string decimal;
        std::string negative;
        std::string group;      // never written by our formats; kept for completeness
        std::string shortDate;  // .NET-style pattern with literal separators
        std::string longTime;
        std::string am;
        std::string pm;
    };
    explicit Culture(Definition d);

  private:
    std::string name_;
    std::string decimal_;
    std::string negative_;
    std::string group_;
    std::string shortDate_;
    std::string longTime_;
    std::string am_;
    std::string pm_;
};

}  // namespace bt
