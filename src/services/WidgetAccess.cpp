/*
 * Writes a value into a widget through the type registry, so callers need neither the widget's
 * class nor its header.
 */
#include "services/WidgetAccess.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt::WidgetAccess {

namespace {
void SetField(const Ref<GameObject>& object, std::string_view type, std::string_view field,
              const Value& value) {
    GameObject* o = object.Get();
    if (!o) return;
    // The first component with both the type name and the field takes the value, and the search
    // stops there. With no match nothing is written.
    for (const auto& c : o->components()) {
        if (c->TypeName() != type) continue;
        if (const FieldInfo* f = c->Type()->FindField(field)) {
            f->set(*c, value);
            return;
        }
    }
}
}  // namespace

void SetToggle(const Ref<GameObject>& object, bool on) {
    SetField(object, "Toggle", "isOn", Value{on});
}

void SetText(const Ref<GameObject>& object, const std::string& text) {
    SetField(object, "Text", "text", Value{text});
}

}  // namespace bt::WidgetAccess
