#pragma once
// Money in the save (as lossless text), money on screen, and clamped interpolation.

#include <string>
#include <string_view>

namespace bt {

class Utilities {
  public:
    // --- money in the save
    static void SetDouble(std::string_view key, double value);
    [[nodiscard]] static double GetDouble(std::string_view key, double defaultValue);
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
