#pragma once
// Easing functions: Robert Penner's set, mapping a tween's linear progress 0..1 to its eased
// progress. Every ease gives exactly 0 at 0 and exactly 1 at 1; back and elastic eases leave
// 0..1 in between (the back family overshoots by 1.70158, the usual default).

#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/FieldCodec.h"

namespace bt {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;

// --- evaluation
[[nodiscard]] float EvaluateEase(Ease ease, float t) noexcept;

// --- names as scene files write them ("OutBack"); case-insensitive
[[nodiscard]] std::optional<Ease> EaseFromName(std::string_view name) noexcept;
[[nodiscard]] std::string_view EaseName(Ease ease) noexcept;

// Scene files give an ease by name or by its number in the list above.
template <>
struct FieldCodec<Ease> {
    static constexpr ValueKind kind = ValueKind::Text;
    static bool Read(const Json& j, Ease& out, const LoadContext&, std::string& error);
    static Value Get(const Ease& e) { return Value{std::string(EaseName(e))}; }
    static bool Set(Ease& e, const Value& v);
    static void Remap(Ease&, const RemapFn&) {}
};

}  // namespace bt
