#pragma once
// One saved value as it travels from the store to its file: the row of the `prefs` table.

#include <cstdint>
#include <string>
#include <string_view>

namespace bt {

enum class PrefsType { Int, Float, Text };

// The `type` column's words: the save format, never to change.
[[nodiscard]] constexpr std::string_view PrefsTypeName(PrefsType type) noexcept {
    switch (type) {
        case PrefsType::Int:
            return "int";
        case PrefsType::Float:
            return "float";
        case PrefsType::Text:
            return "text";
    }
    return "?";
}

struct PrefsRow {
    std::string key;
    PrefsType type = PrefsType::Int;
    std::int32_t intValue = 0;  // meaningful when type is Int
    float floatValue = 0.0f;    // meaningful when type is Float
    std::string text;           // meaningful when type is Text
};

}  // namespace bt
