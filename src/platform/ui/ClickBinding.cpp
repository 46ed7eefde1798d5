/*
 * Carries out calls that a scene names as text. A binding is resolved anew on each call: first the
 * target object, then a component and its method by name, then the argument, converted to the kind
 * the method takes. Failures end in a warning and a false result, so one bad binding leaves the
 * others running.
 */
#include "platform/ui/ClickBinding.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"

namespace bt {

bool ClickBinding::Invoke(std::string_view where, const Value& eventValue) const {
    auto fail = [&](const std::string& why) {
        Log::Warning(std::string(where) + ": " + why);
        return false;
    };
    SceneObject* object = target.Get();
    if (!object) return fail("the bound object is missing (" + method + ")");
    // An object already on its way out is skipped without a warning, unlike a missing one.
    if (object->IsDestroyQueued()) return false;

    // The one call a scene file may bind on the object itself.
    if (component == "SceneObject") {
        if (method != "SetLive") return fail("SceneObject has no bindable method '" + method + "'");
        Value v = argumentKind == kDynamicArgument ? eventValue : Value{};
        if (argumentKind == kStaticArgument) {
            auto parsed = ParseValue(argument, ValueKind::Bool);
            if (!parsed)
                return fail("SceneObject.SetLive takes true or false, not '" + argument + "'");
            v = *parsed;
        }
        auto b = ConvertValue(v, ValueKind::Bool);
        // A value of kind None is refused even if it converts, so a dynamic binding on an event
        // without a value cannot switch the object.
        if (!b || KindOf(v) == ValueKind::None) return fail("SceneObject.SetLive takes a bool");
        object->SetLive(std::get<bool>(*b));
        return true;
    }

    Component* receiver = nullptr;
    const MethodInfo* m = nullptr;
    for (const auto& c : object->components()) {
        if (c->IsDestroyQueued() || !c->Type()) continue;
        // The type name must match exactly; a base class name does not find a derived component.
        if (!component.empty() && c->Type()->name != component) continue;
        if (const MethodInfo* found = c->Type()->FindMethod(method)) {
            receiver = c.get();
            m = found;
            break;
        }
        // With a type named, the first match decides and lacking the method is an error. With no
        // type named, the search moves on to the next component.
        if (!component.empty()) {
            return fail("no method '" + method + "' on " + component + " of '" + object->name +
                        "'");
        }
    }
    if (!receiver) {
        return fail("'" + object->name + "' has no " +
                    (component.empty() ? std::string("component with method '") + method + "'"
                                       : component));
    }

    // For a method without a parameter arg stays empty, and both the bound text and the event
    // value are ignored.
    Value arg;
    if (m->parameter != ValueKind::None) {
        if (argumentKind == kDynamicArgument) {
            arg = eventValue;
        } else {
            auto parsed = ParseValue(argument, m->parameter);
            if (!parsed) {
                return fail(receiver->Type()->name + "." + method + " takes a " +
                            std::string(ValueKindName(m->parameter)) + ", not '" + argument + "'");
            }
            arg = *parsed;
        }
    }
    std::string error;
    if (!InvokeMethod(*receiver, method, arg, &error)) return fail(error);
    return true;
}

void InvokeBindings(const std::vector<ClickBinding>& bindings, std::string_view where,
                    const Value& eventValue) {
    // A bound call may change the list it came from: run a copy.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const auto snapshot = bindings;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        // The index tells the bindings apart in the log: the second one of a button named Play
        // reports as "Button 'Play' onClick[1]".
        snapshot[i].Invoke(std::string(where) + "[" + std::to_string(i) + "]", eventValue);
    }
}

}  // namespace bt
