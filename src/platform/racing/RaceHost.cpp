/*
 * Keeps the current race's host in one function-local static, empty until Register fills it.
 */
#include "platform/racing/RaceHost.h"

namespace bt {

namespace {
Ref<RaceHost>& Slot() {
    static Ref<RaceHost> slot;
    return slot;
}
}  // namespace

RaceHost* RaceHost::Current() {
    return Slot().Get();
}
void RaceHost::Register(RaceHost* host) {
    Slot().Reset(host);
}

}  // namespace bt
