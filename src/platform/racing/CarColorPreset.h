#pragma once
// One paint colour of a car preset.

#include "platform/runtime/FieldCodec.h"
#include "platform/runtime/Math.h"

namespace bt {

struct CarColorPreset {
    using IsReflected = void;

    bool m_Valid = true;  // false for "no preset" (a car kept in its template's colour)
    Color m_Color{1, 1, 1, 1};
    float m_Smoothness = 0.5f;

    [[nodiscard]] Color GetColor() const noexcept { return m_Color; }
    [[nodiscard]] float Smoothness() const noexcept { return m_Smoothness; }

    template <class V>
    static void Reflect(V& v) {
        v("m_Color", &CarColorPreset::m_Color);
        v("m_Smoothness", &CarColorPreset::m_Smoothness);
    }
};

}  // namespace bt
