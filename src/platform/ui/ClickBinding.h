#pragma once
// A call bound in the scene to a widget's event: a method by name on a component of an object,
// with an optional argument. The scene writes
//   {"target": 12, "component": "RaceManager", "method": "OnClickRaceButton"}
//   {"target": 30, "component": "RaceManagerInRaceModule",
//    "method": "OnClickRaceIsCompletedButton", "argument": "true"}
//   {"target": 7, "component": "SceneObject", "method": "SetLive", "argument": "false"}

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Value.h"

namespace bt {

struct ClickBinding {
    using IsReflected = void;

    static constexpr int kStaticArgument = 0;   // `argument` read as the method's parameter kind
    static constexpr int kDynamicArgument = 1;  // the widget's own value (toggle, slider, text)

    Ref<SceneObject> target;
    std::string component;  // type name; empty: the first component with the method
    std::string method;
    std::string argument;  // invariant text ("3", "1.5", "true", "Player"); empty for none
    int argumentKind = kStaticArgument;

    template <class V>
    static void Reflect(V& v) {
        v("target", &ClickBinding::target);
        v("component", &ClickBinding::component);
        v("method", &ClickBinding::method);
        v("argument", &ClickBinding::argument);
        v("argumentKind", &ClickBinding::argumentKind);
    }

    // Calls the method; a missing target, component or method, or an argument that does not
    // fit, is logged under `where` and skipped. `eventValue` is the widget's value for
    // dynamic bindings. Returns whether the call was made.
    bool Invoke(std::string_view where, const Value& eventValue = {}) const;
};

// Every binding in order, over a copy of the list; a failing one does not stop the rest.
void InvokeBindings(const std::vector<ClickBinding>& bindings, std::string_view where,
                    const Value& eventValue = {});

}  // namespace bt
