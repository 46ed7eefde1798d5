/*
 * Writes and reads numbers with to_chars and from_chars, which ignore the locale, and spells NaN
 * and the infinities by hand so that ParseDouble reads back what Double writes.
 */
#include "platform/services/InvariantText.h"

#include <charconv>
#include <cmath>

namespace bt::InvariantText {

std::string Double(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, p);
}

std::string Float(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // The float overload finds the shortest digits for a float: 0.1f gives "0.1", where widening
    // to double first would give "0.10000000149011612".
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, p);
}

std::optional<double> ParseDouble(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    if (text == "NaN") return std::nan("");
    if (text == "Infinity" || text == "+Infinity") return HUGE_VAL;
    if (text == "-Infinity") return -HUGE_VAL;
    // from_chars accepts no leading plus.
    if (text.front() == '+') text.remove_prefix(1);
    double out = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up, so "1,5" fails at the comma.
    if (ec != std::errc{} || p != text.data() + text.size()) return std::nullopt;
    return out;
}

}  // namespace bt::InvariantText
