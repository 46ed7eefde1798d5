/*
 * Converts loosely typed values to and from text and between kinds. KindOf reads the active
 * alternative of the variant, and the other functions switch on it. ConvertValue ties them
 * together: it goes through ValueToText or ParseValue when text is involved, and through a double
 * otherwise. Failure is reported as nullopt.
 */
#include "platform/runtime/Value.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/services/InvariantText.h"

namespace bt {

ValueKind KindOf(const Value& v) noexcept {
    // The cast holds only while ValueKind lists its kinds in the order of the alternatives in
    // Value: int is alternative 2 and ValueKind::Int is 2. Change both together.
    return static_cast<ValueKind>(v.index());
}

std::string_view ValueKindName(ValueKind kind) noexcept {
    switch (kind) {
        case ValueKind::None:
            return "none";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::Double:
            return "double";
        case ValueKind::Text:
            return "text";
    }
    return "?";
}

std::string ValueToText(const Value& v) {
    switch (KindOf(v)) {
        case ValueKind::None:
            // An empty Text value gives the same result, so the two cannot be told apart once
            // written.
            return "";
        case ValueKind::Bool:
            return std::get<bool>(v) ? "true" : "false";
        case ValueKind::Int:
            return std::to_string(std::get<int>(v));
        case ValueKind::Float:
            return InvariantText::Float(std::get<float>(v));
        case ValueKind::Double:
            return InvariantText::Double(std::get<double>(v));
        case ValueKind::Text:
            return std::get<std::string>(v);
    }
    return "";
}

std::optional<Value> ParseValue(std::string_view text, ValueKind kind) {
    switch (kind) {
        case ValueKind::None:
            // The text is ignored, whatever it holds.
            return Value{};
        case ValueKind::Bool:
            if (text == "true" || text == "1" || text == "True") return Value{true};
            if (text == "false" || text == "0" || text == "False") return Value{false};
            return std::nullopt;
        case ValueKind::Int: {
            int out = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
            // The whole text must be a number: "12px" stops at the p and is refused, as are an
            // empty text, a leading space or plus sign, and 3000000000, which overflows int.
            if (ec != std::errc{} || p != text.data() + text.size()) return std::nullopt;
            return Value{out};
        }
        case ValueKind::Float: {
            auto d = InvariantText::ParseDouble(text);
            if (!d) return std::nullopt;
            return Value{static_cast<float>(*d)};
        }
        case ValueKind::Double: {
            auto d = InvariantText::ParseDouble(text);
            if (!d) return std::nullopt;
            return Value{*d};
        }
        case ValueKind::Text:
            return Value{std::string(text)};
    }
    return std::nullopt;
}

std::optional<Value> ConvertValue(const Value& v, ValueKind kind) {
    ValueKind from = KindOf(v);
    if (from == kind) return v;
    if (kind == ValueKind::Text) return Value{ValueToText(v)};
    // Text follows the spellings of ParseValue: text "2" is no bool, though the int 2 converts to
    // true below.
    if (from == ValueKind::Text) return ParseValue(std::get<std::string>(v), kind);
    // A double holds each int and float exactly, so one middle type serves all pairs.
    double number = 0;
    switch (from) {
        case ValueKind::Bool:
            number = std::get<bool>(v) ? 1 : 0;
            break;
        case ValueKind::Int:
            number = std::get<int>(v);
            break;
        case ValueKind::Float:
            number = std::get<float>(v);
            break;
        case ValueKind::Double:
            number = std::get<double>(v);
            break;
        default:
            // None has no number to give; as text it was already handled above.
            return std::nullopt;
    }
    switch (kind) {
        case ValueKind::Bool:
            return Value{number != 0};
        case ValueKind::Int:
            if (!std::isfinite(number) || number != std::trunc(number)) return std::nullopt;
            return Value{static_cast<int>(number)};
        case ValueKind::Float:
            return Value{static_cast<float>(number)};
        case ValueKind::Double:
            return Value{number};
        default:
            return std::nullopt;
    }
}

}  // namespace bt
