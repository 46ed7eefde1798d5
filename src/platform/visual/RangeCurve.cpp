/*
 * Resolves a curve to one number, by a draw or as a mean, and reads it from scene JSON or a
 * console value. Read accepts a bare number or an object, while Set takes just a number and yields
 * a constant.
 */
#include "platform/visual/RangeCurve.h"

#include "platform/services/Random.h"

namespace bt {

float RangeCurve::Evaluate() const {
    return Evaluate(Random::Global());
}

// With a generator passed in, the caller decides which random sequence advances; ParticleSystem
// passes its own.
float RangeCurve::Evaluate(RandomSource& random) const {
    if (mode == RangeCurveMode::Constant) return constant;
    return random.Range(constantMin, constantMax);
}

float RangeCurve::Mean() const noexcept {
    // Ends of 2 and 6 give 4 in either order, without drawing.
    return mode == RangeCurveMode::Constant ? constant : (constantMin + constantMax) / 2;
}

bool FieldCodec<RangeCurve>::Read(const Json& j, RangeCurve& out, const LoadContext&,
                                  std::string& error) {
    if (j.is_number()) {
        out = RangeCurve(j.get<float>());
        return true;
    }
    if (!j.is_object()) {
        error = "expected a number or an object with mode, constantMin and constantMax";
        return false;
    }
    // Starts as constant 0, so a pair needs mode 1 spelled out: the two ends alone still evaluate
    // to 0. With mode 1 and just constantMax 5, the draw runs from 0 to 5.
    RangeCurve read;
    for (const char* key : {"mode", "constant", "constantMin", "constantMax"}) {
        if (!j.contains(key)) continue;
        const Json& v = j.at(key);
        if (std::string_view(key) == "mode") {
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 1) {
                error = "mode: expected 0 (constant) or 1 (two constants)";
                return false;
            }
            read.mode = static_cast<RangeCurveMode>(v.get<int>());
            continue;
        }
        if (!v.is_number()) {
            error = std::string(key) + ": expected a number";
            return false;
        }
        float f = v.get<float>();
        if (std::string_view(key) == "constant")
            read.constant = f;
        else if (std::string_view(key) == "constantMin")
            read.constantMin = f;
        else
            read.constantMax = f;
    }
    // Reached once the keys present have passed their checks, so an error never leaves out half
    // changed.
    out = read;
    return true;
}

bool FieldCodec<RangeCurve>::Set(RangeCurve& c, const Value& value) {
    auto converted = ConvertValue(value, ValueKind::Float);
    if (!converted) return false;
    // Setting a number on a two-constant curve discards both ends and returns it to Constant mode.
    c = RangeCurve(std::get<float>(*converted));
    return true;
}

}  // namespace bt
