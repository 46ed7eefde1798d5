/*
 * Holds the process-wide table of component types, searchable by registered name and by C++ type.
 * Lookups of fields and methods start at one TypeInfo and go on through its bases, which are
 * stored as type indexes and resolved through the table each time. InvokeMethod ties this
 * together: it takes the component's TypeInfo, finds the method, converts the argument and makes
 * the call.
 */
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace bt {
namespace {

struct Registry {
    // Owns the entries, while byType only points at them. The transparent comparator allows lookup
    // by string_view without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

Registry& TheRegistry() {
    // Built on first use, so static initialisers in other source files can register types in
    // whatever order they run.
    static Registry registry;
    return registry;
}

}  // namespace

const TypeInfo* FindTypeInfo(std::type_index type) noexcept {
    return TypeRegistry::Find(type);
}

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // Searched from the back, so of two entries with one name the later registration wins.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if (it->name == n) return &*it;
    }
    for (const auto& base : bases) {
        // A base that is not registered is skipped without an error; the others are searched depth
        // first, in the order they were declared.
        if (const TypeInfo* b = TypeRegistry::Find(base)) {
            if (const FieldInfo* f = b->FindField(n)) return f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (auto it = methods.rbegin(); it != methods.rend(); ++it) {
        if (it->name == n) return &*it;
    }
    for (const auto& base : bases) {
        if (const TypeInfo* b = TypeRegistry::Find(base)) {
            if (const MethodInfo* m = b->FindMethod(n)) return m;
        }
    }
    return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
    // Shadowed names are not filtered out: a field that both the type and its base declare is
    // visited twice, the type's own first.
    for (const auto& f : fields) visit(f);
    for (const auto& base : bases) {
        if (const TypeInfo* b = TypeRegistry::Find(base)) b->ForEachField(visit);
    }
}

void TypeRegistry::Add(TypeInfo info) {
    auto& r = TheRegistry();
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    // Moving the unique_ptr into the map does not move the object, so this pointer stays valid for
    // byType.
    TypeInfo* raw = owned.get();
    r.byType[raw->type] = raw;
    r.byName[raw->name] = std::move(owned);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // The map is ordered, so the result is sorted by name.
    for (auto& [name, info] : TheRegistry().byName) out.push_back(info.get());
    return out;
}

std::optional<Value> InvokeMethod(Component& c, std::string_view method, const Value& arg,
                                  std::string* error) {
    auto fail = [&](std::string message) -> std::optional<Value> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    const TypeInfo* type = c.Type();
    if (!type) return fail("component on '" + c.name() + "' has no registered type");
    const MethodInfo* m = type->FindMethod(method);
    if (!m) return fail("no method '" + std::string(method) + "' on " + type->name);
    Value converted;
    if (m->parameter != ValueKind::None) {
        auto v = ConvertValue(arg, m->parameter);
        // An empty argument is refused whatever ConvertValue makes of it, so a method with a
        // parameter cannot be called without one.
        if (!v || KindOf(arg) == ValueKind::None) {
            return fail(type->name + "." + m->name + " takes a " +
                        std::string(ValueKindName(m->parameter)) + " argument");
        }
        converted = std::move(*v);
    }
    // A method without a parameter receives an empty Value, and an argument passed to it is
    // ignored.
    return m->invoke(c, converted);
}

}  // namespace bt
