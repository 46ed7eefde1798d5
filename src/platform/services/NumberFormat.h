#pragma once
// Number texts in the .NET formats the game's data uses: "R" (shortest round trip), "G",
// "F<n>" and zero-padded "00". Every function takes the culture explicitly; the overloads
// without one use Culture::Current(). Infinity and NaN use the invariant spellings.

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Culture.h"

namespace bt {

class NumberFormat {
  public:
    // --- writing
    // Shortest text that reads back to the identical double: fixed notation while the decimal
    // exponent is above -5 and below 15 (0.0001, 1E+14 written out), else "1E+15", "1E-05".
    [[nodiscard]] static std::string FormatRoundTrip(double value, const Culture& culture);
    [[nodiscard]] static std::string FormatRoundTrip(double value);
    // The same text written over `out`, whose room is reused: no allocation once it is large
    // enough (money written every frame).
    static void FormatRoundTripInto(double value, const Culture& culture, std::string& out);
    // "F<decimals>": the exact binary value rounded half away from zero (2.675 -> "2.67").
    [[nodiscard]] static std::string FormatFixed(double value, int decimals,
                                                 const Culture& culture);
    [[nodiscard]] static std::string FormatFixed(double value, int decimals);
    // "00"-style: at least `width` digits, sign in front ("-03").
    [[nodiscard]] static std::string FormatPadded(int value, int width);
    // "G" for a double: the same text as "R".
    [[nodiscard]] static std::string FormatGeneral(double value, const Culture& culture);
    [[nodiscard]] static std::string FormatGeneral(double value);
    // "R", "G", "F0".."F99", "0", "00", "000"...; anything else writes "G" and logs once.
    [[nodiscard]] static std::string Format(double value, std::string_view format,
                                            const Culture& culture);
    [[nodiscard]] static std::string Format(double value, std::string_view format);

    // --- reading
    // What the writers above produce in that culture: blanks around, a sign, digits, the
    // culture's decimal separator, an exponent, "NaN", "Infinity", "∞". No group separators.
    [[nodiscard]] static std::optional<double> ParseDouble(std::string_view text,
                                                           const Culture& culture);
    [[nodiscard]] static std::optional<double> ParseDouble(std::string_view text);
    // Stored money: the current culture first, then the other decimal separator ('.' or ','),
    // so a text written under any culture reads back exactly. Never reads a group separator,
    // NaN or an infinity (no amount of money is either).
    [[nodiscard]] static std::optional<double> ParseMoneyText(std::string_view text,
                                                              const Culture& current);
    [[nodiscard]] static std::optional<double> ParseMoneyText(std::string_view text);
};

}  // namespace bt
