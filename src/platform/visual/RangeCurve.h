#pragma once
// A particle value that is either one constant or a random value between two constants, drawn
// each time it is evaluated. In scene files a number is a constant, and
// { "mode": 1, "constantMin": a, "constantMax": b } is the pair.

#include "platform/runtime/FieldCodec.h"

namespace bt {

class RandomSource;

enum class RangeCurveMode { Constant = 0, TwoConstants = 1 };

struct RangeCurve {
    RangeCurveMode mode = RangeCurveMode::Constant;
    float constant = 0;     // the value in Constant mode
    float constantMin = 0;  // the two ends in TwoConstants mode (either order)
    float constantMax = 0;

    RangeCurve() = default;
    RangeCurve(float value) : constant(value) {}  // NOLINT: a number reads as a constant
    RangeCurve(float min, float max)
        : mode(RangeCurveMode::TwoConstants), constantMin(min), constantMax(max) {}

    // The constant, or a draw between the two constants (both ends included).
    [[nodiscard]] float Evaluate() const;  // from the game's shared Random
    [[nodiscard]] float Evaluate(RandomSource& random) const;
    // The mean: what a steady emitter averages to.
    [[nodiscard]] float Mean() const noexcept;

    friend bool operator==(const RangeCurve&, const RangeCurve&) = default;
};

template <>
struct FieldCodec<RangeCurve> {
    static constexpr ValueKind kind = ValueKind::Float;
    static bool Read(const Json& j, RangeCurve& out, const LoadContext&, std::string& error);
    static Value Get(const RangeCurve& c) { return Value{c.Mean()}; }
    static bool Set(RangeCurve& c, const Value& value);  // the console sets a constant
    static void Remap(RangeCurve&, const RemapFn&) {}
};

}  // namespace bt
