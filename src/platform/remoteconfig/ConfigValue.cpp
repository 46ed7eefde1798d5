/*
 * Reads the stored text as a boolean, a finite double or a whole number, and gives nullopt when
 * the text does not fit. Each reading starts from the text alone, so "1" is true, 1.0 and 1.
 */
#include "platform/remoteconfig/ConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/services/InvariantText.h"

namespace bt {

std::optional<bool> ConfigValue::BooleanValue() const {
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"}) {
        if (t == yes) return true;
    }
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""}) {
        if (t == no) return false;
    }
    return std::nullopt;
}

std::optional<double> ConfigValue::DoubleValue() const {
    auto v = InvariantText::ParseDouble(text);
    // Infinities and NaN count as no reading, so callers get finite numbers only.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<long long> ConfigValue::LongValue() const {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The parse must end at the end of the text: "12abc" stops after 12 and is refused, as are an
    // empty text and a number too large for long long.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace bt
