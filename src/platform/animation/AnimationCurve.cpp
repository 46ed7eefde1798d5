/*
 * Evaluates and builds keyframed curves, and converts wrap modes from JSON and to text. A lookup
 * first folds an outside time into the keyed range, then finds the two keys around it by binary
 * search and blends them with a cubic Hermite. The search needs keys in ascending time order,
 * which insertion keeps but a lookup does not check.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace bt {
namespace {

// Maps a time outside [start, end] into it by the wrap mode.
float Wrap(float time, float start, float end, CurveWrapMode mode) {
    float span = end - start;
    if (span <= 0 || mode == CurveWrapMode::Clamp) return std::clamp(time, start, end);
    // fmod keeps the sign of its first argument, so a time before start needs one more period
    // added. With keys from 0 to 2, Loop maps -0.5 to 1.5, and PingPong, whose period is 4, maps 3
    // to 2 - (3 - 2) = 1.
    float offset = std::fmod(time - start, mode == CurveWrapMode::Loop ? span : 2 * span);
    if (offset < 0) offset += mode == CurveWrapMode::Loop ? span : 2 * span;
    if (mode == CurveWrapMode::Loop) return start + offset;
    return offset <= span ? start + offset : end - (offset - span);
}

// Tangents are slopes per unit of time, so dt rescales them to the 0..1 parameter t. From (0, 0)
// to (2, 4) with both slopes 2, time 1 gives 0.5 + 2 - 0.5 = 2, on the straight line.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float t = (time - a.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1;
    float h10 = t3 - 2 * t2 + t;
    float h01 = -2 * t3 + 3 * t2;
    float h11 = t3 - t2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // A time that is no time at all (NaN from a broken sum) reads the first key.
    if (keys.size() == 1 || !std::isfinite(time)) return keys.front().value;
    const float first = keys.front().time, last = keys.back().time;
    if (time < first)
        time = Wrap(time, first, last, preWrapMode);
    else if (time > last)
        time = Wrap(time, first, last, postWrapMode);
    // Wrapping can land exactly on an end. Returning here guarantees the search below a key on
    // both sides of the time.
    if (time <= first) return keys.front().value;
    if (time >= last) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // The index is taken before insert invalidates the iterator. A key whose time is already
    // present goes after its equals; neither replaces the other.
    auto index = at - keys.begin();
    keys.insert(at, key);
    return static_cast<int>(index);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times get slope 0 rather than a division by zero.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    AnimationCurve c;
    c.keys = {{t0, v0, 0, slope}, {t1, v1, slope, 0}};
    return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.keys = {{t0, v0, 0, 0}, {t1, v1, 0, 0}};
    return c;
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    AnimationCurve c;
    c.keys = {{t0, value, 0, 0}, {t1, value, 0, 0}};
    return c;
}

bool FieldCodec<CurveWrapMode>::Read(const Json& j, CurveWrapMode& out, const LoadContext&,
                                     std::string& error) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "Clamp" || s == "ClampForever" || s == "Once" || s == "Default")
            return out = CurveWrapMode::Clamp, true;
        if (s == "Loop") return out = CurveWrapMode::Loop, true;
        if (s == "PingPong") return out = CurveWrapMode::PingPong, true;
        error = "unknown wrap mode '" + s + "' (Clamp, Loop or PingPong)";
        return false;
    }
    if (j.is_number_integer()) {
        long long n = j.get<long long>();
        // The range is checked before the cast, and numbers follow the enumerator order: 1 is
        // Loop.
        if (n >= 0 && n <= 2) return out = static_cast<CurveWrapMode>(n), true;
    }
    error = "expected a wrap mode: Clamp, Loop or PingPong";
    return false;
}

Value FieldCodec<CurveWrapMode>::Get(const CurveWrapMode& m) {
    switch (m) {
        case CurveWrapMode::Loop:
            return Value{std::string("Loop")};
        case CurveWrapMode::PingPong:
            return Value{std::string("PingPong")};
        default:
            return Value{std::string("Clamp")};
    }
}

}  // namespace bt
