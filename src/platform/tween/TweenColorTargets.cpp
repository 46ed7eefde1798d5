/*
 * Keeps a table from component type to colour getter and setter, and picks an object's first live
 * component found in it.
 */
#include "platform/tween/TweenColorTargets.h"

#include <typeinfo>
#include <unordered_map>

#include "platform/runtime/SceneObject.h"

namespace bt {
namespace {
std::unordered_map<std::type_index, ColorAccess>& Table() {
    // Built on first use, since registrations run during static initialisation, in no fixed order
    // across files.
    static std::unordered_map<std::type_index, ColorAccess> table;
    return table;
}
}  // namespace

void TweenColorTargets::Add(std::type_index type, ColorAccess access) {
    Table()[type] = std::move(access);
}

Component* TweenColorTargets::Find(const SceneObject& object, const ColorAccess** access) {
    for (const auto& c : object.components()) {
        if (c->IsDestroyQueued()) continue;
        // typeid of a reference gives the runtime type, matched exactly: a subclass needs its own
        // entry.
        const Component& component = *c;
        auto it = Table().find(typeid(component));
        if (it != Table().end()) {
            if (access) *access = &it->second;
            return c.get();
        }
    }
    return nullptr;
}

}  // namespace bt
