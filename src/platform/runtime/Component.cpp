#include "platform/runtime/Component.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {

Transform& Component::transform() const noexcept {
    return owner_->transform();
}
World& Component::world() const noexcept {
    return owner_->world();
}
const std::string& Component::name() const noexcept {
    return owner_->name;
}

std::string_view Component::TypeName() const noexcept {
    return type_ ? std::string_view(type_->name) : std::string_view("Component");
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (owner_) owner_->world().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const noexcept {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyQueued_;
}

void Component::CallLater(std::string_view method, float seconds) {
    world().AddTimedCall(*this, method, seconds, 0);
}

void Component::CallEvery(std::string_view method, float seconds, float repeatRate) {
    world().AddTimedCall(*this, method, seconds, repeatRate);
}

void Component::CancelCalls() {
    world().CancelTimedCalls(*this, std::nullopt);
}
void Component::CancelCalls(std::string_view method) {
    world().CancelTimedCalls(*this, method);
}
bool Component::HasPendingCall() const {
    return world().HasTimedCall(*this, std::nullopt);
}
bool Component::HasPendingCall(std::string_view method) const {
    return world().HasTimedCall(*this, method);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    world().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    world().StopRoutines(*this);
}

}  // namespace bt
