#pragma once
// One remote-configuration value: a text with typed readings.

#include <optional>
#include <string>

namespace bt {

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::StaticValue;  // static: neither fetched nor defaulted

    [[nodiscard]] const std::string& StringValue() const noexcept { return text; }
    // True for "1", "true", "t", "yes", "y", "on"; false for "0", "false", "f", "no", "n",
    // "off" and ""; any case. Anything else has no boolean reading.
    [[nodiscard]] std::optional<bool> BooleanValue() const;
    // A decimal number with a point ("45", "2.5", "-1"), whole text, no culture.
    [[nodiscard]] std::optional<double> DoubleValue() const;
    [[nodiscard]] std::optional<long long> LongValue() const;
};

}  // namespace bt
