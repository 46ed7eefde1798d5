#pragma once
// Making components: every component is created here, so it knows its registered type and the
// per-frame hooks it overrides.

#include <memory>
#include <typeindex>

#include "platform/runtime/Component.h"

namespace bt {

struct TypeInfo;

[[nodiscard]] const TypeInfo* FindTypeInfo(std::type_index type) noexcept;

struct ComponentAccess {
    static void Init(Component& c, const TypeInfo* type, std::uint32_t hooks) noexcept {
        c.type_ = type;
        c.hookMask_ = hooks;
    }
    static void SetEnabledRaw(Component& c, bool enabled) noexcept { c.enabled_ = enabled; }
};

template <class T>
std::unique_ptr<Component> MakeComponent() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_unique<T>();
    ComponentAccess::Init(*c, FindTypeInfo(typeid(T)), HookMaskOf<T>());
    return c;
}

}  // namespace bt
