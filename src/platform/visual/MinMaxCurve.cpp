/*
 * Evaluates a value that is either fixed or drawn between two ends, and converts it from scene
 * JSON and console values. The mode picks which constants count, both when drawing and when taking
 * the mean.
 */
#include "platform/visual/MinMaxCurve.h"

#include "platform/services/Random.h"

namespace bt {

// Draws from the shared generator, so a call in two-constant mode advances the sequence other
// users see; Constant mode draws nothing.
float MinMaxCurve::Evaluate() const {
    return Evaluate(Random::Global());
}

float MinMaxCurve::Evaluate(RandomSource& random) const {
    if (mode == MinMaxCurveMode::Constant) return constant;
    return random.Range(constantMin, constantMax);
}

float MinMaxCurve::Mean() const noexcept {
    return mode == MinMaxCurveMode::Constant ? constant : (constantMin + constantMax) / 2;
}

bool FieldCodec<MinMaxCurve>::Read(const Json& j, MinMaxCurve& out, const LoadContext&,
                                   std::string& error) {
    if (j.is_number()) {
        out = MinMaxCurve(j.get<float>());
        return true;
    }
    if (!j.is_object()) {
        error = "expected a number or an object with mode, constantMin and constantMax";
        return false;
    }
    // Parsed into a local and copied out at the end, so a bad key leaves the caller's curve as it
    // was. Absent keys keep their defaults, and unknown keys are ignored.
    MinMaxCurve read;
    for (const char* key : {"mode", "constant", "constantMin", "constantMax"}) {
        if (!j.contains(key)) continue;
        const Json& v = j.at(key);
        if (std::string_view(key) == "mode") {
            // The integer test comes first, so a string or a fraction is rejected before it is
            // read as an int.
            if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 1) {
                error = "mode: expected 0 (constant) or 1 (two constants)";
                return false;
            }
            read.mode = static_cast<MinMaxCurveMode>(v.get<int>());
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
    out = read;
    return true;
}

bool FieldCodec<MinMaxCurve>::Set(MinMaxCurve& c, const Value& value) {
    auto converted = ConvertValue(value, ValueKind::Float);
    if (!converted) return false;
    // The whole curve is replaced, not just one of its constants.
    c = MinMaxCurve(std::get<float>(*converted));
    return true;
}

}  // namespace bt
