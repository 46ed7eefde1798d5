/*
 * Passes a component's requests on to its owner and the owner's world, whose scheduler holds the
 * timed calls and routines. The accessors and scheduling calls use the owner without a test and so
 * need an attached component, while SetEnabled and isRunning also work without one.
 */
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
    // The world is told after the flag has changed, and only on a real change; without an owner
    // the flag is just stored.
    if (owner_) owner_->world().OnComponentEnabledChanged(*this);
}

bool Component::isRunning() const noexcept {
    // Being enabled is not enough: the owner must be live in the tree, and a component queued for
    // destruction no longer counts as running.
    return enabled_ && owner_ && owner_->liveInTree() && !destroyQueued_;
}

void Component::CallLater(std::string_view method, float seconds) {
    // The 0 stands where CallEvery passes its repeat rate.
    world().scheduler().AddTimedCall(*this, method, seconds, 0);
}

void Component::CallEvery(std::string_view method, float seconds, float repeatRate) {
    world().scheduler().AddTimedCall(*this, method, seconds, repeatRate);
}

void Component::CancelCalls() {
    // No method name means all of this component's timed calls; the overload below narrows it to
    // one method.
    world().scheduler().CancelTimedCalls(*this, std::nullopt);
}
void Component::CancelCalls(std::string_view method) {
    world().scheduler().CancelTimedCalls(*this, method);
}
bool Component::HasPendingCall() const {
    return world().scheduler().HasTimedCall(*this, std::nullopt);
}
bool Component::HasPendingCall(std::string_view method) const {
    return world().scheduler().HasTimedCall(*this, method);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return world().scheduler().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    world().scheduler().StopRoutine(handle);
}
void Component::StopAllRoutines() {
    world().scheduler().StopRoutines(*this);
}

}  // namespace bt
