#pragma once
// Culture-independent number text for data files, the console and logs: shortest round-trip
// digits with a decimal point. (Player-facing text goes through the current culture instead.)

#include <optional>
#include <string>
#include <string_view>

namespace bt::InvariantText {

[[nodiscard]] std::string Double(double value);
[[nodiscard]] std::string Float(float value);  // shortest text that reads back as this float
[[nodiscard]] std::optional<double> ParseDouble(std::string_view text);

}  // namespace bt::InvariantText
