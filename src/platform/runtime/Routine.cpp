/*
 * Implements ownership of coroutine frames and builds the wait states that a routine hands over
 * when it suspends. A Routine destroys the frame it still holds, while awaiting one releases its
 * frame to the scheduler of the current World. The wait functions read that World's clock and
 * counters when they are called, not when the result is awaited.
 */
#include "platform/runtime/Routine.h"

#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

void Routine::promise_type::unhandled_exception() noexcept {
    // The exception ends here, so the coroutine goes on to its final suspend point and its frame
    // remains, with the flag readable.
    failed = true;
    Log::Error("a routine stopped on an exception");
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    World* world = World::TryCurrent();
    if (!world) {
        // The awaited Routine has already released this frame, so it must be freed here. Returning
        // false resumes the parent at once, with the child never run.
        child.destroy();
        return false;
    }
    return world->scheduler().StartChildRoutine(parent, child);
}

namespace {
WaitAwaiter MakeWait(WaitKind kind) {
    WaitAwaiter a;
    a.state.kind = kind;
    if (World* w = World::TryCurrent()) {
        a.state.mark =
            kind == WaitKind::FixedStep ? w->time().fixedStepCount : w->time().frameCount;
    }
    return a;
}
}  // namespace

WaitAwaiter NextFrame() {
    return MakeWait(WaitKind::NextFrame);
}
WaitAwaiter NextFixedStep() {
    return MakeWait(WaitKind::FixedStep);
}
WaitAwaiter EndOfFrame() {
    return MakeWait(WaitKind::EndOfFrame);
}

WaitAwaiter WaitSeconds(float seconds) {
    WaitAwaiter a = MakeWait(WaitKind::GameTime);
    // The deadline is absolute: at time 12.5, a wait of 2 seconds gives 14.5.
    if (World* w = World::TryCurrent()) a.state.until = w->time().time + seconds;
    return a;
}

WaitAwaiter WaitRealSeconds(float seconds) {
    WaitAwaiter a = MakeWait(WaitKind::RealTime);
    if (World* w = World::TryCurrent()) a.state.until = w->time().realtimeSinceStartup + seconds;
    return a;
}

WaitAwaiter WaitUntil(std::function<bool()> condition) {
    WaitAwaiter a = MakeWait(WaitKind::Until);
    a.state.condition = std::move(condition);
    return a;
}

}  // namespace bt
