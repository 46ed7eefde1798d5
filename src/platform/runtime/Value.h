#pragma once
// A loosely typed value: the argument and result of methods called by name (timed calls,
// button bindings, the console), and what a reflected field reads as.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace bt {

using Value = std::variant<std::monostate, bool, int, float, double, std::string>;

enum class ValueKind { None, Bool, Int, Float, Double, Text };

[[nodiscard]] ValueKind KindOf(const Value& v) noexcept;
[[nodiscard]] std::string_view ValueKindName(ValueKind kind) noexcept;

// Invariant text of a value: true/false, shortest round-trip numbers, texts as they stand.
[[nodiscard]] std::string ValueToText(const Value& v);

// Reads invariant text as the given kind ("1.5" as a float, "true"/"1" as a bool).
[[nodiscard]] std::optional<Value> ParseValue(std::string_view text, ValueKind kind);

// Converts between number kinds and bools; text only to text. Nullopt when it cannot.
[[nodiscard]] std::optional<Value> ConvertValue(const Value& v, ValueKind kind);

}  // namespace bt
