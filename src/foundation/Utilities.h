#pragma once
// Money in the save (as lossless text), money on screen, and clamped interpolation.

#include <string>
#include <string_view>

namespace bt {

class Utilities {
  public:
    // --- money in the save (a value that is not finite is refused with a warning: the save
    //     would read it back as nothing)
    static void SetDouble(std::string_view key, double value);
    [[nodiscard]] static double GetDouble(std::string_view key, double defaultValue);
    // An amount the game never lets fall below 0 (cash, a price, an income): a stored negative
    // or non-finite one is damaged and reads as the default, with one warning.
    [[nodiscard]] static double GetAmount(std::string_view key, double defaultValue);
    // BALANCE + CHANGE, held at the largest finite amount either way; a CHANGE that is not
    // finite is refused (BALANCE comes back) with a warning.
    [[nodiscard]] static double AddMoney(double balance, double change);
    // Shortest round-trip text ("R") in the current culture: 1234.5 -> "1234.5", 1e15 -> "1E+15".
    [[nodiscard]] static std::string DoubleToString(double target);
    // Empty gives 0. Reads either decimal separator and never a group separator, so a text
    // written under another culture still reads as the number it was.
    [[nodiscard]] static double StringToDouble(std::string_view target);

    // --- money on screen: "1.50 K", "5 M", "999"; "$" in front when isItDollar
    [[nodiscard]] static std::string CashFormatter(double score, bool isItDollar,
                                                   std::string_view formate);

    // --- numbers
    [[nodiscard]] static double Lerp(double a, double b, double t);
};

}  // namespace bt
