/*
 * Converts key names to KeyCode values and back through one table indexed by the enumerator's
 * value. Reading tries a lone digit first, then the table, then a short alias list, and gives
 * nullopt when none match. Writing looks only in the table, so "Esc" reads in but "Escape" comes
 * out.
 */
#include "platform/input/KeyCode.h"
#include "platform/services/TextCase.h"

#include <array>
#include <cctype>

namespace bt {
namespace {

// Entry i must name the enumerator whose value is i, so a key inserted in the enum needs its name
// at the same position here.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None",      "Backspace",  "Tab",         "Return",
    "Escape",    "Space",      "Delete",      "UpArrow",
    "DownArrow", "RightArrow", "LeftArrow",   "KeypadEnter",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "Alpha0",    "Alpha1",     "Alpha2",      "Alpha3",
    "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",    "Alpha9",     "A",           "B",
    "C",         "D",          "E",           "F",
    "G",         "H",          "I",           "J",
    "K",         "L",          "M",           "N",
    "O",         "P",          "Q",           "R",
    "S",         "T",          "U",           "V",
    "W",         "X",          "Y",           "Z",
    "F1",        "F2",         "F3",          "F4",
    "F5",        "F6",         "F7",          "F8",
    "F9",        "F10",        "F11",         "F12"};

struct Alias {
    std::string_view name;
    KeyCode key;
};
constexpr Alias kAliases[] = {{"Enter", KeyCode::Return},    {"Esc", KeyCode::Escape},
                              {"Back", KeyCode::Backspace},  {"Up", KeyCode::UpArrow},
                              {"Down", KeyCode::DownArrow},  {"Left", KeyCode::LeftArrow},
                              {"Right", KeyCode::RightArrow}};

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        // Needs Alpha0 to Alpha9 to stay consecutive: '7' gives Alpha0 + 7, which is Alpha7.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    }
    // "None" and "Count" are not keys anyone presses.
    for (size_t i = 1; i < kNames.size(); ++i) {
        if (EqualsIgnoreCase(kNames[i], name)) return static_cast<KeyCode>(i);
    }
    for (const Alias& a : kAliases) {
        if (EqualsIgnoreCase(a.name, name)) return a.key;
    }
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) noexcept {
    auto i = static_cast<size_t>(key);
    // Count and values outside the enum, negative ones included since the cast makes them huge,
    // come out as "None".
    return i < kNames.size() ? kNames[i] : std::string_view("None");
}

}  // namespace bt
