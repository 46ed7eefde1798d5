#pragma once
// A keyframed curve, as scene files give it: keys of (time, value, in and out tangent),
// cubic Hermite between neighbouring keys. Outside its keys the wrap modes decide: Clamp (the
// default) holds the first key's value before the first key and the last key's value after the
// last; Loop repeats the keyed range; PingPong runs it forwards and backwards. An empty curve
// reads 0 everywhere, a single key its value. Keys are kept in time order (AddKey sorts; scene
// files must list them in order).
//
// In a scene file: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...],
//                   "preWrapMode": "Clamp", "postWrapMode": "PingPong"}

#include <string>
#include <vector>

#include "platform/runtime/FieldCodec.h"

namespace bt {

enum class CurveWrapMode { Clamp, Loop, PingPong };

struct Keyframe {
    using IsReflected = void;
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key; infinite: the left key's value holds
    float outTangent = 0;  // slope leaving the key
    template <class V>
    static void Reflect(V& v) {
        v("time", &Keyframe::time);
        v("value", &Keyframe::value);
        v("inTangent", &Keyframe::inTangent);
        v("outTangent", &Keyframe::outTangent);
    }
};

struct AnimationCurve {
    using IsReflected = void;
    std::vector<Keyframe> keys;
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    template <class V>
    static void Reflect(V& v) {
        v("keys", &AnimationCurve::keys);
        v("preWrapMode", &AnimationCurve::preWrapMode);
        v("postWrapMode", &AnimationCurve::postWrapMode);
    }

    // --- reading
    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] int length() const noexcept { return static_cast<int>(keys.size()); }

    // --- building
    int AddKey(Keyframe key);  // keeps the time order; returns the new key's index
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    [[nodiscard]] static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    [[nodiscard]] static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    [[nodiscard]] static AnimationCurve Constant(float t0, float t1, float value);
};

template <>
struct FieldCodec<CurveWrapMode> {
    static constexpr ValueKind kind = ValueKind::Text;
    static bool Read(const Json& j, CurveWrapMode& out, const LoadContext&, std::string& error);
    static Value Get(const CurveWrapMode& m);
    static bool Set(CurveWrapMode&, const Value&) { return false; }
    static void Remap(CurveWrapMode&, const RemapFn&) {}
};

}  // namespace bt
