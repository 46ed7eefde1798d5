/*
 * Turns member pointers into type-erased functions, so that code knowing only a name and a
 * Component can read, write and call members. A Reflect chain fills a TypeInfo, one entry per
 * member, and Register hands it to the registry. The stored functions cast the Component to the
 * reflected type without a check, so each must be given a component of that type or one derived
 * from it. Values cross this border as Value, with ValueKind telling which alternative is
 * expected.
 */
#pragma once
// Reflection: each component type registers its name, a factory, its scene-file fields, its
// properties and the methods callable by name. One registry serves scene loading, copying
// templates, timed calls by name, button bindings and the console.
//
//   [[maybe_unused]] const bool kRegistered = Reflect<CashManager>("CashManager")
//       .Field("value", &CashManager::value)
//       .Property("CurrentCash", &CashManager::CurrentCash, &CashManager::SetCurrentCash)
//       .Method("AddCashInstant", &CashManager::AddCashInstant)
//       .Register();

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/FieldCodec.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Value.h"

namespace bt {

// One field or property, with its accessors. For properties read stays empty, so check inScene
// before calling it; an empty std::function throws when called.
struct FieldInfo {
    std::string name;
    ValueKind kind = ValueKind::None;
    bool editable = true;  // false for read-only properties
    bool inScene = true;   // fields are read from scene files; properties are not
    std::function<bool(Component&, const Json&, const LoadContext&, std::string&)> read;
    std::function<Value(const Component&)> get;
    std::function<bool(Component&, const Value&)> set;
    // Hands the field to the codec with a mapping function; for properties it does nothing.
    std::function<void(Component&, const RemapFn&)> remap;
    // For reference fields: the object referred to (null when none or not a reference).
    std::function<SceneObject*(const Component&)> target;
};

// The kinds are None for a method without a parameter or result. The caller must convert the
// argument first, as invoke does not.
struct MethodInfo {
    std::string name;
    ValueKind parameter = ValueKind::None;
    ValueKind result = ValueKind::None;
    std::function<Value(Component&, const Value&)> invoke;  // the argument is of `parameter` kind
};

// Describes one component type. Its own entries are stored here, and inherited ones are reached
// through bases, so scanning fields or methods directly misses them.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;  // null if not copyable
    std::vector<FieldInfo> fields;  // its own; see ForEachField for inherited ones too
    std::vector<MethodInfo> methods;
    // Stored as type indexes, not pointers, because a base may not be registered yet.
    std::vector<std::type_index> bases;  // registered base types, looked up when asked

    // Own entries first, then the bases' (a type may shadow what it inherits).
    [[nodiscard]] const FieldInfo* FindField(std::string_view n) const;
    [[nodiscard]] const MethodInfo* FindMethod(std::string_view n) const;
    void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;
};

class TypeRegistry {
  public:
    static void Add(TypeInfo info);
    [[nodiscard]] static const TypeInfo* Find(std::string_view name);
    [[nodiscard]] static const TypeInfo* Find(std::type_index type);
    [[nodiscard]] static std::vector<const TypeInfo*> All();
};

// Calls a registered method by name; logs and returns nullopt when it does not exist or the
// argument does not fit. `where` prefixes the log line.
std::optional<Value> InvokeMethod(Component& c, std::string_view method, const Value& arg,
                                  std::string* error = nullptr);

// --- reference fields, defined here where SceneObject is complete
template <class T>
bool FieldCodec<Ref<T>>::Read(const Json& j, Ref<T>& out, const LoadContext& ctx,
                              std::string& error) {
    // A JSON null is a valid empty reference, not an error.
    if (j.is_null()) {
        out.Reset();
        return true;
    }
    SceneObject* object = ResolveObjectId(j, ctx, error);
    if (!object) return false;
    if constexpr (std::is_same_v<T, SceneObject>) {
        out.Reset(object);
    } else {
        // The file names an object, but the field wants one of its components, so that is looked
        // up here. On failure the field keeps its former value and error says why.
        T* c = object->FindComponent<T>();
        if (!c) {
            error = "object '" + object->name + "' has no component of the wanted type";
            return false;
        }
        out.Reset(c);
    }
    return true;
}

namespace detail {
// Fallback for fields that are not references. The Ref overload below is more specialized, so
// overload resolution prefers it for references.
template <class T>
SceneObject* TargetOf(const T&) {
    return nullptr;
}
template <class T>
SceneObject* TargetOf(const Ref<T>& r) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return r.Get();
    } else {
        // An empty reference must be tested before asking for its object.
        T* c = r.Get();
        return c ? &c->sceneObject() : nullptr;
    }
}

template <class A>
constexpr ValueKind KindOfParam() {
    using D = std::decay_t<A>;
    // The bool test has to come before the integral one: bool is an integral type and would
    // otherwise be registered as Int. Enums share Int, and whatever is left counts as Text.
    if constexpr (std::is_same_v<D, bool>)
        return ValueKind::Bool;
    else if constexpr (std::is_same_v<D, float>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<D, double>)
        return ValueKind::Double;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return ValueKind::Int;
    else
        return ValueKind::Text;
}

// The branches must mirror KindOfParam: std::get throws if the Value holds another alternative.
// Apart from the cast integers and enums, the result is a reference into v, so v must outlive the
// call that uses it.
template <class A>
decltype(auto) FromValue(const Value& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return std::get<bool>(v);
    else if constexpr (std::is_same_v<D, float>)
        return std::get<float>(v);
    else if constexpr (std::is_same_v<D, double>)
        return std::get<double>(v);
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return static_cast<D>(std::get<int>(v));
    else
        return std::get<std::string>(v);
}

// The way back, for results and property reads. Integers and enums are stored as int, so an enum
// value of 2 becomes the int 2; other types must convert to std::string.
template <class R>
Value ToValue(R&& r) {
    using D = std::decay_t<R>;
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, float> || std::is_same_v<D, double>)
        return Value{r};
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>)
        return Value{static_cast<int>(r)};
    else
        return Value{std::string(r)};
}
}  // namespace detail

// Builder for the TypeInfo of T. Each step returns the builder itself so that calls can be
// chained, and nothing reaches the registry before Register.
template <class T>
class Reflect {
  public:
    explicit Reflect(std::string name) {
        info_.name = std::move(name);
        info_.type = typeid(T);
        info_.create = [] { return MakeComponent<T>(); };
        // A type that cannot be copied keeps an empty clone, which callers have to test for.
        if constexpr (std::is_copy_constructible_v<T>) {
            info_.clone = [](const Component& original) -> std::unique_ptr<Component> {
                auto c = std::make_unique<T>(static_cast<const T&>(original));
                // The copy is made by T's copy constructor alone, so it still needs its type and
                // hook mask set, here the original's type and the mask computed for T.
                ComponentAccess::Init(*c, original.Type(), HookMaskOf<T>());
                return c;
            };
        }
    }

    // Inherit the fields and methods of a base type registered anywhere (resolved at lookup,
    // so the order in which files register does not matter).
    template <class B>
    Reflect& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Only the index is noted, which is why B need not be registered at this point.
        info_.bases.emplace_back(typeid(B));
        return *this;
    }

    template <class M, class C>
    Reflect& Field(std::string name, M C::*member) {
        // C may be a base of T, since a pointer to an inherited member has the base's type.
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        // The codec for M decides the kind and how the field is read, fetched, set and remapped,
        // so a new field type needs a FieldCodec, not a change here.
        f.kind = FieldCodec<M>::kind;
        f.read = [member](Component& c, const Json& j, const LoadContext& ctx, std::string& e) {
            return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, e);
        };
        f.get = [member](const Component& c) {
            return FieldCodec<M>::Get(static_cast<const T&>(c).*member);
        };
        f.set = [member](Component& c, const Value& v) {
            return FieldCodec<M>::Set(static_cast<T&>(c).*member, v);
        };
        f.remap = [member](Component& c, const RemapFn& fn) {
            FieldCodec<M>::Remap(static_cast<T&>(c).*member, fn);
        };
        // TargetOf picks its overload by the member's type, so only Ref fields can yield an
        // object.
        f.target = [member](const Component& c) {
            return detail::TargetOf(static_cast<const T&>(c).*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A property read (and optionally written) through member functions; never in scene files.
    template <class Getter, class Setter = std::nullptr_t>
    Reflect& Property(std::string name, Getter getter, Setter setter = nullptr) {
        using R = std::decay_t<std::invoke_result_t<Getter, const T&>>;
        // R comes from the getter with references and const removed. The setter is fed the same R,
        // so its parameter must accept what the getter returns.
        FieldInfo f;
        f.name = std::move(name);
        f.kind = detail::KindOfParam<R>();
        f.inScene = false;
        f.get = [getter](const Component& c) {
            // A getter that already returns a Value is passed through as it is.
            if constexpr (std::is_same_v<R, Value>)
                return std::invoke(getter, static_cast<const T&>(c));
            else
                return detail::ToValue(std::invoke(getter, static_cast<const T&>(c)));
        };
        if constexpr (std::is_same_v<Setter, std::nullptr_t>) {
            // Without a setter the property is marked read-only, and set still exists but refuses,
            // so callers get false and not an empty function.
            f.editable = false;
            f.set = [](Component&, const Value&) { return false; };
        } else {
            ValueKind kind = f.kind;
            f.set = [setter, kind](Component& c, const Value& v) {
                // The value is converted to the property's kind first; if that fails, the setter
                // is not called and the component stays unchanged. The converted value lives until
                // the setter returns, which FromValue's reference relies on.
                auto converted = ConvertValue(v, kind);
                if (!converted) return false;
                std::invoke(setter, static_cast<T&>(c), detail::FromValue<R>(*converted));
                return true;
            };
        }
        f.remap = [](Component&, const RemapFn&) {};
        f.target = [](const Component&) -> SceneObject* { return nullptr; };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Two overloads are needed because const and non-const member functions have different pointer
    // types. An overloaded method must be cast to one signature before it is passed in, as R and A
    // cannot be deduced otherwise.
    template <class R, class C, class... A>
    Reflect& Method(std::string name, R (C::*method)(A...)) {
        // The lambda hides the member pointer, so AddMethod handles both overloads alike.
        return AddMethod<R, A...>(std::move(name), [method](T& t, auto&&... args) {
            return (t.*method)(std::forward<decltype(args)>(args)...);
        });
    }
    template <class R, class C, class... A>
    Reflect& Method(std::string name, R (C::*method)(A...) const) {
        return AddMethod<R, A...>(std::move(name), [method](T& t, auto&&... args) {
            return (t.*method)(std::forward<decltype(args)>(args)...);
        });
    }

    bool Register() {
        // Moves the description out, so this must be the last call of the chain. The true it
        // returns lets the chain initialize a static constant, which runs the registration at
        // program start.
        TypeRegistry::Add(std::move(info_));
        return true;
    }

  private:
    template <class R, class... A, class F>
    Reflect& AddMethod(std::string name, F call) {
        static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
        MethodInfo m;
        m.name = std::move(name);
        // A void method keeps the result kind None and returns an empty Value from invoke.
        if constexpr (!std::is_void_v<R>) m.result = detail::KindOfParam<R>();
        if constexpr (sizeof...(A) == 1) {
            using Arg = std::tuple_element_t<0, std::tuple<A...>>;
            m.parameter = detail::KindOfParam<Arg>();
            // For a method int F(float), parameter is Float and result is Int: invoke takes the
            // float out of the Value, calls F and wraps the int in a new Value.
            m.invoke = [call](Component& c, const Value& v) -> Value {
                if constexpr (std::is_void_v<R>) {
                    call(static_cast<T&>(c), detail::FromValue<Arg>(v));
                    return {};
                } else {
                    return detail::ToValue(call(static_cast<T&>(c), detail::FromValue<Arg>(v)));
                }
            };
        } else {
            // The argument is ignored, so callers such as the scheduler's timed calls can pass an
            // empty Value.
            m.invoke = [call](Component& c, const Value&) -> Value {
                if constexpr (std::is_void_v<R>) {
                    call(static_cast<T&>(c));
                    return {};
                } else {
                    return detail::ToValue(call(static_cast<T&>(c)));
                }
            };
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

    // Filled step by step and left moved-from after Register.
    TypeInfo info_;
};

}  // namespace bt
