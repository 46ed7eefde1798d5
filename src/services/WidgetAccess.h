#pragma once
// Status widgets the advert controllers may be wired to (a toggle, a text label), reached by
// their registered field so that a missing or different widget is simply left alone.

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"

namespace bt::WidgetAccess {

void SetToggle(const Ref<GameObject>& object, bool on);                // Toggle.isOn
void SetText(const Ref<GameObject>& object, const std::string& text);  // Text.text

}  // namespace bt::WidgetAccess
