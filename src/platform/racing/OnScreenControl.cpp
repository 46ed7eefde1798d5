/*
 * Keeps the one registered control panel in a function-local static Ref; registering another panel
 * takes the earlier one's place.
 */
#include "platform/racing/OnScreenControl.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {

namespace {
Ref<OnScreenControl>& Slot() {
    static Ref<OnScreenControl> slot;
    return slot;
}
}  // namespace

OnScreenControl* OnScreenControl::Current() {
    return Slot().Get();
}
void OnScreenControl::SetCurrent(OnScreenControl* control) {
    Slot().Reset(control);
}

}  // namespace bt
