/*
 * Turns JSON values into numbers, colours, rotations and object pointers, and turns some of them
 * back into text for display. The readers report failure by returning false, or null for an
 * object, with a message in error. Number lists go through ReadFloats, which checks the length and
 * hands the elements to ReadFiniteFloat and so to ReadFiniteNumber, where the range is decided.
 * ReadColor and the rotation reader build on that and add their own second form.
 */
#include "platform/runtime/FieldCodec.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"
#include "platform/services/InvariantText.h"

namespace bt {

bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, std::string& error) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        error = minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                     : "expected a list of " + std::to_string(minCount) + " to " +
                                           std::to_string(maxCount) + " numbers";
        return false;
    }
    // Writes only as many floats as the list holds, so optional ones keep what the caller put
    // there. A bad element stops the loop with the earlier ones already written.
    for (size_t i = 0; i < j.size(); ++i) {
        std::string why;
        if (!ReadFiniteFloat(j[i], out[i], why)) {
            error = "element " + std::to_string(i) + ": " + why;
            return false;
        }
    }
    return true;
}

bool ReadFiniteNumber(const Json& j, double& out, std::string& error) {
    if (!j.is_number()) {
        error = "expected a number";
        return false;
    }
    const double value = j.get<double>();
    // A float's range is the limit even when the caller wants a double, so 1e39 is refused for
    // both. This is what keeps the cast in ReadFiniteFloat finite.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        error = "the number " + j.dump() + " is out of range";
        return false;
    }
    out = value;
    return true;
}

bool ReadFiniteFloat(const Json& j, float& out, std::string& error) {
    double value = 0;
    if (!ReadFiniteNumber(j, value, error)) return false;
    out = static_cast<float>(value);
    return true;
}

bool ReadWholeNumber(const Json& j, long long low, long long high, long long& out,
                     std::string& error) {
    // The test is on how the number is stored, so 3.0 is refused although its value is whole.
    if (!j.is_number_integer()) {
        error = "expected a whole number";
        return false;
    }
    // The parser stores non-negative integers as unsigned. Comparing them unsigned keeps
    // 18446744073709551615 from turning into -1 and passing as a small number.
    const bool fits = j.is_number_unsigned()
                          ? j.get<unsigned long long>() <= static_cast<unsigned long long>(high)
                          : j.get<long long>() >= low && j.get<long long>() <= high;
    if (!fits) {
        error = "the number " + j.dump() + " is out of range (" + std::to_string(low) + " to " +
                std::to_string(high) + ")";
        return false;
    }
    out = j.get<long long>();
    return true;
}

bool ReadColor(const Json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        // The length picks the form, and any other length leaves n at 0 and fails below. "#FF8000"
        // gives 255, 128, 0 with alpha still 255, so the colour is (1, 0.502, 0, 1).
        if (s.size() == 7)
            n = std::sscanf(s.c_str(), "#%2x%2x%2x", &r, &g, &b);
        else if (s.size() == 9)
            n = std::sscanf(s.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a);
        if (n < 3) {
            error = "expected a colour as \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]";
            return false;
        }
        out = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    // A list of three keeps the alpha of 1 set here. List numbers are used as given, neither
    // divided by 255 nor clamped.
    float v[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, v, 3, 4, error)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string FloatsToText(const float* values, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i) out += ' ';
        out += InvariantText::Float(values[i]);
    }
    return out;
}

bool FieldCodec<Quaternion>::Read(const Json& j, Quaternion& out, const LoadContext&,
                                  std::string& e) {
    float v[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, v, 3, 4, e)) return false;
    if (j.size() == 3)
        out = QuaternionFromEuler({v[0], v[1], v[2]});
    else
        out = glm::normalize(Quaternion(v[3], v[0], v[1], v[2]));
    return true;
}

Value FieldCodec<Quaternion>::Get(const Quaternion& q) {
    Vector3 e = EulerFromQuaternion(q);
    return Value{FloatsToText(&e.x, 3)};
}

std::string ObjectNameOrNone(const Alive* target) {
    if (!target) return "none";
    if (auto* o = dynamic_cast<const SceneObject*>(target)) return o->name;
    if (auto* c = dynamic_cast<const Component*>(target)) return c->name();
    return "none";
}

// A JSON null is an error here like any other non-integer, so a caller that allows it must test
// for it first.
SceneObject* ResolveObjectId(const Json& j, const LoadContext& ctx, std::string& error) {
    if (!j.is_number_integer()) {
        error = "expected the id of an object, or null";
        return nullptr;
    }
    SceneObject* o = ctx.ObjectById(j.get<long long>());
    if (!o) error = "no object with id " + std::to_string(j.get<long long>());
    return o;
}

}  // namespace bt
