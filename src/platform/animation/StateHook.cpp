/*
 * Keeps a process-wide table of behaviour types by name and builds configured instances from it.
 * Registration fills the table through Add; Make looks a type up, creates an instance and passes
 * each JSON value to the reader of the field with that name. The first problem ends the build with
 * null and a message.
 */
#include "platform/animation/StateHook.h"

#include <unordered_map>

namespace bt {
namespace {

// A static inside the function is built on first use, so registrations that run during static
// initialisation find the table ready whichever source file comes first.
std::unordered_map<std::string, BehaviourType>& Types() {
    static std::unordered_map<std::string, BehaviourType> types;
    return types;
}

class NoObjects final : public LoadContext {
  public:
    SceneObject* ObjectById(long long) const override { return nullptr; }
};

}  // namespace

const LoadContext& detail::NoObjectsContext() {
    static const NoObjects context;
    return context;
}

// A later type with the same name replaces the earlier one.
void BehaviourRegistry::Add(BehaviourType type) {
    std::string key = type.name;
    Types()[key] = std::move(type);
}

const BehaviourType* BehaviourRegistry::Find(std::string_view name) {
    auto it = Types().find(std::string(name));
    return it == Types().end() ? nullptr : &it->second;
}

std::unique_ptr<StateHook> BehaviourRegistry::Make(std::string_view name, const Json& fields,
                                                   std::string& error) {
    const BehaviourType* type = Find(name);
    if (!type) {
        error = "unknown behaviour type '" + std::string(name) + "'";
        return nullptr;
    }
    if (!fields.is_null() && !fields.is_object()) {
        error = "fields of '" + type->name + "' must be an object";
        return nullptr;
    }
    auto made = type->create();
    if (fields.is_object()) {
        // The loop goes over the JSON keys, not the type's fields: a misspelt key is an error,
        // while a field left out keeps its default.
        for (const auto& [key, value] : fields.items()) {
            const BehaviourType::FieldReader* reader = nullptr;
            for (const auto& f : type->fields) {
                if (f.name == key) reader = &f;
            }
            if (!reader) {
                error = type->name + " has no field '" + key + "'";
                return nullptr;
            }
            std::string why;
            // Returning here also destroys the partly filled instance, so the caller never sees
            // one.
            if (!reader->read(*made, value, why)) {
                error = type->name + "." + key + ": " + why;
                return nullptr;
            }
        }
    }
    return made;
}

}  // namespace bt
