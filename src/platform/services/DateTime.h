#pragma once
// A local wall-clock date and time, with no time zone: what the device clock shows. Kept as
// 100 ns ticks since 0001-01-01 00:00:00 (the .NET range, years 1 to 9999).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Culture.h"

namespace bt {

class DateTime {
  public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    // --- construction
    DateTime() = default;  // 0001-01-01 00:00:00
    // nullopt when a field is out of range (month 13, 31 April, 24:00...).
    [[nodiscard]] static std::optional<DateTime> FromParts(int year, int month, int day,
                                                           int hour = 0, int minute = 0,
                                                           int second = 0, double millisecond = 0);
    [[nodiscard]] static DateTime FromTicks(int64_t ticks);  // clamped to the valid range
    [[nodiscard]] static DateTime MinValue();
    [[nodiscard]] static DateTime MaxValue();
    // Days since 1970-01-01 plus seconds into that day; clamped to the valid range.
    [[nodiscard]] static DateTime FromDaysSinceEpoch(int64_t days, double secondsIntoDay = 0);

    // --- fields
    [[nodiscard]] int Year() const noexcept;
    [[nodiscard]] int Month() const noexcept;  // 1-12
    [[nodiscard]] int Day() const noexcept;    // 1-31
    [[nodiscard]] int Hour() const noexcept;
    [[nodiscard]] int Minute() const noexcept;
    [[nodiscard]] int Second() const noexcept;
    [[nodiscard]] double Millisecond() const noexcept;  // fractional, [0, 1000)
    [[nodiscard]] int64_t Ticks() const noexcept { return ticks_; }
    [[nodiscard]] int64_t DaysSinceEpoch() const noexcept;  // floor, days since 1970-01-01

    // --- arithmetic
    [[nodiscard]] DateTime AddSeconds(double seconds) const;  // clamped to the valid range
    [[nodiscard]] static double SecondsBetween(const DateTime& later, const DateTime& earlier);
    double operator-(const DateTime& other) const { return SecondsBetween(*this, other); }
    auto operator<=>(const DateTime&) const = default;

    // --- texts
    // "YYYY-MM-DD HH:MM:SS" (or with 'T'), as given on the command line.
    [[nodiscard]] static std::optional<DateTime> FromText(std::string_view text);
    // "MM/dd/yyyy HH:mm:ss" with '/' and ':' whatever the culture: "05/17/2024 14:03:09".
    [[nodiscard]] std::string FormatFixedPattern() const;
    void FormatFixedPattern(std::string& into) const;  // the same into a kept string's room
    // Exactly that pattern, nothing around it.
    [[nodiscard]] static std::optional<DateTime> ParseFixedPattern(std::string_view text);
    // The culture's short date, a blank, its long time ("5/17/2024 2:03:09 PM" in en-US).
    [[nodiscard]] std::string FormatGeneral(const Culture& culture) const;
    [[nodiscard]] std::string FormatGeneral() const { return FormatGeneral(Culture::Current()); }
    // A forgiving read of a date typed or stored under some culture: any of '/', '.', '-'
    // between date fields, 1- or 2-digit fields, 2- or 4-digit years, seconds and fraction
    // optional, AM/PM optional, ISO "yyyy-MM-dd[ T]HH:mm:ss". The culture's day/month order
    // decides; when that order gives no valid date but the other one does (a text written
    // under a culture of the other order, with a day above 12), the other order is taken.
    [[nodiscard]] static std::optional<DateTime> ParseLenient(std::string_view text,
                                                              const Culture& culture);
    [[nodiscard]] static std::optional<DateTime> ParseLenient(std::string_view text) {
        return ParseLenient(text, Culture::Current());
    }
    // "2024-05-17 14:03:09.250" for log lines.
    [[nodiscard]] std::string ToIsoString() const;

  private:
    explicit DateTime(int64_t ticks) : ticks_(ticks) {}
    int64_t ticks_ = 0;
};

}  // namespace bt
