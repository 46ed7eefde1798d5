/*
 * Gives each supported field type one set of static functions: Read from JSON, Get and Set through
 * a Value, and Remap for references. The compiler picks the specialisation from the field's type,
 * and lists and reflected structs call the codecs of their elements and members, so nested data
 * needs no extra code. Read returns false with a message, and the outer codecs put the index or
 * member name in front of it on the way out. Set returns false for types that can be shown but not
 * set. Remap does work only where a Ref can be reached.
 */
#pragma once
// How one field type is read from a scene file, shown and set by the console, and remapped
// when a template is copied. Specialise FieldCodec for a new field type, or give a plain struct
// a `template <class V> static void Reflect(V& v)` that names its members: v("speed", &T::speed).

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Value.h"

namespace bt {

class SceneObject;
class Component;

// Reading context of a scene load: resolves object ids and collects the first error.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // ResolveObjectId takes a null result to mean that no object has this id, and makes it a load
    // error.
    [[nodiscard]] virtual SceneObject* ObjectById(long long id) const = 0;
};

// Copying a template: maps an object or component of the original to its copy (or itself).
using RemapFn = std::function<Alive*(Alive*)>;

using Json = nlohmann::json;

// Declared but never defined, so using a field type without a codec fails to compile instead of
// being skipped at run time. The second parameter is there for the conditions of the
// specialisations below.
template <class T, class = void>
struct FieldCodec;  // primary: no codec

// A JSON number as a finite float: false with ERROR for anything else (a number past a
// float's range, 1e308, would be infinite and poison every sum it meets).
bool ReadFiniteFloat(const Json& j, float& out, std::string& error);
bool ReadFiniteNumber(const Json& j, double& out, std::string& error);  // the same, unrounded
// A JSON whole number within [LOW, HIGH].
bool ReadWholeNumber(const Json& j, long long low, long long high, long long& out,
                     std::string& error);

// Numbers, bools and texts.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
    // Set converts to this kind and then takes the matching alternative out of the Value, so this
    // choice and the branches of Get and Set must agree; a mismatch would make std::get throw.
    // Enums and whole numbers of any width are handled as Int.
    static constexpr ValueKind kind = std::is_same_v<T, bool>     ? ValueKind::Bool
                                      : std::is_same_v<T, float>  ? ValueKind::Float
                                      : std::is_same_v<T, double> ? ValueKind::Double
                                                                  : ValueKind::Int;
    static bool Read(const Json& j, T& out, const LoadContext&, std::string& error) {
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) return out = j.get<bool>(), true;
            // Whole numbers are accepted as well: 0 is false and 1 is true, while 1.0 is refused.
            if (j.is_number_integer()) return out = j.get<int>() != 0, true;
            error = "expected true or false";
            return false;
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            using Whole = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                             std::type_identity<T>>;
            using Limits = std::numeric_limits<typename Whole::type>;
            long long whole = 0;
            // Wider unsigned types keep to what a long long holds.
            constexpr long long kHigh = Limits::max() > std::numeric_limits<long long>::max()
                                            ? std::numeric_limits<long long>::max()
                                            : static_cast<long long>(Limits::max());
            // The limits are those of the field's own type, so 200 for a signed 8-bit field is
            // refused instead of wrapping to -56. An enum is checked against its underlying type,
            // not against its named values.
            if (!ReadWholeNumber(j, static_cast<long long>(Limits::min()), kHigh, whole, error))
                return false;
            out = static_cast<T>(whole);
            return true;
        } else {
            double value = 0;
            if (!ReadFiniteNumber(j, value, error)) return false;
            // Cannot overflow a float, because ReadFiniteNumber has already refused anything past
            // a float's range.
            out = static_cast<T>(value);
            return true;
        }
    }
    static Value Get(const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            return Value{v};
        else if constexpr (std::is_same_v<T, float>)
            return Value{v};
        else if constexpr (std::is_same_v<T, double>)
            return Value{v};
        else
            return Value{static_cast<int>(v)};
    }
    // A value that cannot be converted leaves the field as it was.
    static bool Set(T& v, const Value& value) {
        auto converted = ConvertValue(value, kind);
        if (!converted) return false;
        if constexpr (std::is_same_v<T, bool>)
            v = std::get<bool>(*converted);
        else if constexpr (std::is_same_v<T, float>)
            v = std::get<float>(*converted);
        else if constexpr (std::is_same_v<T, double>)
            v = std::get<double>(*converted);
        else
            v = static_cast<T>(std::get<int>(*converted));
        return true;
    }
    static void Remap(T&, const RemapFn&) {}
};

template <>
struct FieldCodec<std::string> {
    static constexpr ValueKind kind = ValueKind::Text;
    // A scene file must give a real JSON string: 5 is refused, not turned into "5". Set is looser
    // and takes the text form of whatever value it is given.
    static bool Read(const Json& j, std::string& out, const LoadContext&, std::string& error) {
        if (!j.is_string()) {
            error = "expected a text";
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static Value Get(const std::string& v) { return Value{v}; }
    static bool Set(std::string& v, const Value& value) {
        v = ValueToText(value);
        return true;
    }
    static void Remap(std::string&, const RemapFn&) {}
};

// Short arrays of numbers: vectors, colours (or "#RRGGBB[AA]"), rectangles, rotations (Euler
// degrees, or x y z w).
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, std::string& error);
bool ReadColor(const Json& j, Color& out, std::string& error);
std::string FloatsToText(const float* values, size_t count);

// Shared part of the vector codecs; a derived codec adds only Read. The count comes from the size,
// 12 / 4 = 3 for a Vector3, so T must consist of nothing but floats and offer operator[].
template <class T>
struct ArrayCodec {
    static constexpr ValueKind kind = ValueKind::Text;
    static Value Get(const T& v) { return Value{FloatsToText(&v[0], sizeof(T) / sizeof(float))}; }
    static bool Set(T&, const Value&) { return false; }
    static void Remap(T&, const RemapFn&) {}
};

template <>
struct FieldCodec<Vector2> : ArrayCodec<Vector2> {
    static bool Read(const Json& j, Vector2& out, const LoadContext&, std::string& e) {
        // Writes through the address of x, which relies on the members lying next to each other in
        // memory. The count is exact, so [1, 2, 3] is refused.
        return ReadFloats(j, &out.x, 2, 2, e);
    }
};
template <>
struct FieldCodec<Vector3> : ArrayCodec<Vector3> {
    static bool Read(const Json& j, Vector3& out, const LoadContext&, std::string& e) {
        return ReadFloats(j, &out.x, 3, 3, e);
    }
};
template <>
struct FieldCodec<Vector4> : ArrayCodec<Vector4> {
    static bool Read(const Json& j, Vector4& out, const LoadContext&, std::string& e) {
        return ReadFloats(j, &out.x, 4, 4, e);
    }
};
template <>
struct FieldCodec<Color> {
    static constexpr ValueKind kind = ValueKind::Text;
    static bool Read(const Json& j, Color& out, const LoadContext&, std::string& e) {
        return ReadColor(j, out, e);
    }
    static Value Get(const Color& c) {
        // Copied into an array member by member, so the text is in r g b a order however Color is
        // laid out.
        float v[4] = {c.r, c.g, c.b, c.a};
        return Value{FloatsToText(v, 4)};
    }
    static bool Set(Color&, const Value&) { return false; }
    static void Remap(Color&, const RemapFn&) {}
};
template <>
struct FieldCodec<Rect> {
    static constexpr ValueKind kind = ValueKind::Text;
    static bool Read(const Json& j, Rect& out, const LoadContext&, std::string& e) {
        return ReadFloats(j, &out.x, 4, 4, e);
    }
    // Takes four floats starting at x, so the members of Rect must be adjacent and begin with x,
    // here and in Read.
    static Value Get(const Rect& r) { return Value{FloatsToText(&r.x, 4)}; }
    static bool Set(Rect&, const Value&) { return false; }
    static void Remap(Rect&, const RemapFn&) {}
};
template <>
struct FieldCodec<Quaternion> {
    static constexpr ValueKind kind = ValueKind::Text;
    static bool Read(const Json& j, Quaternion& out, const LoadContext&, std::string& e);
    // Shows Euler angles, three numbers, even if the file gave the rotation as x y z w.
    static Value Get(const Quaternion& q);
    static bool Set(Quaternion&, const Value&) { return false; }
    static void Remap(Quaternion&, const RemapFn&) {}
};

// References to objects and components: the id of an object in the same file, or null.
std::string ObjectNameOrNone(const Alive* target);
SceneObject* ResolveObjectId(const Json& j, const LoadContext& ctx, std::string& error);

// T may be only forward declared where the field is declared, but it must be complete where Remap
// is used, because the cast goes down from Alive.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr ValueKind kind = ValueKind::Text;
    static bool Read(const Json& j, Ref<T>& out, const LoadContext& ctx, std::string& error);
    static Value Get(const Ref<T>& r) { return Value{ObjectNameOrNone(r.Get())}; }
    static bool Set(Ref<T>&, const Value&) { return false; }
    static void Remap(Ref<T>& r, const RemapFn& remap) {
        // An empty reference never reaches remap. The cast is unchecked, so remap must return a T
        // for a T, either the copy or the same target.
        if (T* target = r.Get()) r.Reset(static_cast<T*>(remap(target)));
    }
};

// Lists of any field type.
template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr ValueKind kind = ValueKind::Int;  // the console shows a list's length
    static bool Read(const Json& j, std::vector<T>& out, const LoadContext& ctx,
                     std::string& error) {
        if (!j.is_array()) {
            error = "expected a list";
            return false;
        }
        // Clearing first makes resize build fresh elements. Without it a struct element whose JSON
        // leaves out a member would keep the value from the old list. A failed read therefore
        // loses the old contents too.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], out[i], ctx, error)) {
                // Prefixes pile up from the inside out: a bad y in the third Vector3 of a member
                // "points" ends as "points: [2]: element 1: expected a number".
                error = "[" + std::to_string(i) + "]: " + error;
                return false;
            }
        }
        return true;
    }
    static Value Get(const std::vector<T>& v) { return Value{static_cast<int>(v.size())}; }
    static bool Set(std::vector<T>&, const Value&) { return false; }
    static void Remap(std::vector<T>& v, const RemapFn& remap) {
        for (auto& e : v) FieldCodec<T>::Remap(e, remap);
    }
};

// Plain structs that name their members.
template <class S>
struct StructReader {
    const Json& j;
    S& out;
    const LoadContext& ctx;
    std::string& error;
    // Turns false at the first bad member, and the later calls then return at once, so error keeps
    // the first message.
    bool ok = true;
    template <class M>
    void operator()(const char* name, M S::*member) {
        // A member missing from the JSON is no error and keeps its present value, so a struct's
        // initial values act as its defaults. Keys that no member names are ignored.
        if (!ok || !j.contains(name)) return;
        if (!FieldCodec<M>::Read(j.at(name), out.*member, ctx, error)) {
            error = std::string(name) + ": " + error;
            ok = false;
        }
    }
};
// Passes remap on to the codec of each named member, which is how a Ref inside nested structs and
// lists is reached.
template <class S>
struct StructRemapper {
    S& s;
    const RemapFn& remap;
    template <class M>
    void operator()(const char*, M S::*member) {
        FieldCodec<M>::Remap(s.*member, remap);
    }
};

// Chosen only for classes that declare a member type IsReflected; a Reflect function alone is not
// enough. One Reflect serves both reading and remapping, so a member it does not name is neither
// loaded nor redirected to the copy.
template <class S>
    struct FieldCodec < S,
    std::enable_if_t < std::is_class_v<S>&& requires {
    typename S::IsReflected;
} >> {
    static constexpr ValueKind kind = ValueKind::Text;
    static bool Read(const Json& j, S& out, const LoadContext& ctx, std::string& error) {
        if (!j.is_object()) {
            error = "expected an object";
            return false;
        }
        // Reflect must take the visitor by reference, as it does by convention here, or the result
        // in reader.ok would be set on a copy and lost.
        StructReader<S> reader{j, out, ctx, error};
        S::Reflect(reader);
        return reader.ok;
    }
    static Value Get(const S&) {
        return Value{std::string("{...}")};
    }
    static bool Set(S&, const Value&) {
        return false;
    }
    static void Remap(S & s, const RemapFn& remap) {
        StructRemapper<S> r{s, remap};
        S::Reflect(r);
    }
};

}  // namespace bt
