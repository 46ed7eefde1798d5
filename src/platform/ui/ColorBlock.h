#pragma once
// The colour set of a pressable widget: its tint in each state, and how fast it changes.

#include "platform/runtime/Math.h"

namespace bt {

struct ColorBlock {
    using IsReflected = void;

    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1;  // 1..5, scales the tint
    float fadeDuration = 0.1f;  // seconds of the cross-fade between tints

    template <class V>
    static void Reflect(V& v) {
        v("normalColor", &ColorBlock::normalColor);
        v("highlightedColor", &ColorBlock::highlightedColor);
        v("pressedColor", &ColorBlock::pressedColor);
        v("selectedColor", &ColorBlock::selectedColor);
        v("disabledColor", &ColorBlock::disabledColor);
        v("colorMultiplier", &ColorBlock::colorMultiplier);
        v("fadeDuration", &ColorBlock::fadeDuration);
    }

    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

}  // namespace bt
