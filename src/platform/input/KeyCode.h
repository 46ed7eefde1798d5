#pragma once
// Keyboard keys the game and the console name. Names read back as the enumerator's own
// ("Escape", "C", "Return", "LeftArrow"), so a console script can say `key Escape`.

#include <optional>
#include <string_view>

namespace bt {

enum class KeyCode {
    None = 0,
    Backspace,
    Tab,
    Return,
    Escape,
    Space,
    Delete,
    UpArrow,
    DownArrow,
    RightArrow,
    LeftArrow,
    KeypadEnter,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count  // not a key: the number of codes
};

// "Escape" -> KeyCode::Escape; case-insensitive; also "Enter" for Return, "Esc" for Escape,
// "Left"/"Right"/"Up"/"Down" for the arrows and single digits for Alpha0..9.
[[nodiscard]] std::optional<KeyCode> KeyCodeFromName(std::string_view name);
[[nodiscard]] std::string_view KeyCodeName(KeyCode key) noexcept;

}  // namespace bt
