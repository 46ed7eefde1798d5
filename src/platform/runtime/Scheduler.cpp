/*
 * Keeps two lists, timed calls by method name and coroutine routines, and advances them when the
 * frame asks for it. A pass first notes what it will handle by number and then looks each entry up
 * again, because the code it runs may add, cancel or stop entries and move the vectors. Cancelled
 * timed calls are only marked and are swept at the end of RunTimedCalls. Listed routines run
 * through ResumeSlot and are freed by FinishRoutine or DropRoutines; one that is running is marked
 * as stopped and freed once control returns.
 */
#include "platform/runtime/Scheduler.h"

#include <algorithm>

#include "platform/runtime/Component.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"

namespace bt {

Scheduler::~Scheduler() {
    // The slots hold plain coroutine handles, which do not free their frames when the vector goes.
    DropRoutines();
}

// ---------------------------------------------------------------------------------------------
// Timed calls

void Scheduler::AddTimedCall(Component& owner, std::string_view method, double delay,
                             double repeat) {
    // A negative delay counts as zero: asked for at time 2.0 with delay -1, the call is due at
    // 2.0. The order number also serves as the call's identity, since its place in the vector can
    // change.
    timedCalls_.push_back({Ref<Component>(&owner), std::string(method),
                           time_.time + std::max(0.0, delay), repeat, nextCallOrder_++});
}

void Scheduler::CancelTimedCalls(const Component& owner, std::optional<std::string_view> method) {
    // Entries are marked and not erased, because this may be called from a method that
    // RunTimedCalls is running. Without a method name all the owner's calls match.
    for (auto& call : timedCalls_) {
        if (call.owner.Get() == &owner && (!method || call.method == *method))
            call.cancelled = true;
    }
}

bool Scheduler::HasTimedCall(const Component& owner, std::optional<std::string_view> method) const {
    return std::any_of(timedCalls_.begin(), timedCalls_.end(), [&](const TimedCall& call) {
        // Cancelled entries stay in the list until the next sweep, so they must not count.
        return !call.cancelled && call.owner.Get() == &owner && (!method || call.method == *method);
    });
}

// The pointer holds only until the list grows or is swept, so use it before any component code
// runs.
Scheduler::TimedCall* Scheduler::FindCall(std::uint64_t order) noexcept {
    auto it = std::find_if(timedCalls_.begin(), timedCalls_.end(),
                           [order](const TimedCall& c) { return c.order == order; });
    return it == timedCalls_.end() ? nullptr : &*it;
}

void Scheduler::RunTimedCalls() {
    // Due calls run in the order they fell due, ties in the order they were asked for. The list
    // keeps its buffer between frames, so that a steady frame allocates nothing.
    std::vector<std::pair<double, std::uint64_t>> due = std::move(dueCalls_);
    due.clear();
    for (const TimedCall& call : timedCalls_) {
        // With the tolerance, a call due at 0.05 still runs when the summed frame times stand at
        // 0.049999.
        if (!call.cancelled && call.owner && call.due <= time_.time + kTimeEpsilon)
            due.emplace_back(call.due, call.order);
    }
    // Pairs compare by due time, then by order: (1.5, 4), (1.2, 7), (1.5, 2) run as 7, 2, 4.
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        std::uint64_t order = entry.second;
        // Looked up again each time: a call that ran before may have added calls (which wait
        // for the next frame) or cancelled this one.
        TimedCall* call = FindCall(order);
        if (!call || call->cancelled) continue;
        // The entry is settled before its method runs, so a method that cancels its own repeating
        // call has the last word. The next time counts from the old due time, not from now: due
        // 1.0 with repeat 0.5 becomes 1.5 even if this pass runs at 1.02. Each pass runs an entry
        // at most once.
        if (call->repeat > 0)
            call->due += call->repeat;
        else
            call->cancelled = true;
        Component* c = call->owner.Get();
        if (!c || c->IsDestroyQueued()) continue;
        runningMethod_.assign(call->method);  // the call may grow the list and move its name
        std::string error;
        // From here on the call pointer may dangle, as the method can add timed calls.
        if (!InvokeMethod(*c, runningMethod_, Value{}, &error)) Log::Error("CallLater: " + error);
    }
    // Erasing waits until the loop is over; calls whose owner has gone are dropped here too.
    std::erase_if(timedCalls_, [](const TimedCall& c) { return c.cancelled || !c.owner; });
    dueCalls_ = std::move(due);
}

// ---------------------------------------------------------------------------------------------
// Routines

RoutineHandle Scheduler::StartRoutine(Component& owner, Routine routine) {
    // The scheduler owns the frame from here, so each way out must either list the handle or
    // destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.sceneObject().liveInTree() || owner.IsDestroyQueued()) {
        // A routine cannot start on an inactive object.
        Log::Warning("routine not started: '" + owner.name() + "' is inactive");
        h.destroy();
        return {};
    }
    std::uint64_t id = nextRoutineId_++;
    h.promise().id = id;
    routines_.push_back({id, h, Ref<Component>(&owner)});
    // The routine runs at once up to its first wait, so it may already be finished and unlisted
    // when the caller gets the handle.
    ResumeSlot(routines_.size() - 1);
    return RoutineHandle{id};
}

bool Scheduler::StartChildRoutine(Routine::Handle parent, Routine::Handle child) {
    // The parent's slot supplies the owner. An unlisted parent has none, so the child is freed and
    // the parent told not to wait.
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const RoutineSlot& s) { return s.handle == parent; });
    if (it == routines_.end()) {
        child.destroy();
        return false;
    }
    std::uint64_t id = nextRoutineId_++;
    child.promise().id = id;
    // Owner and id are copied out first, because push_back and the child's own code can move the
    // slots.
    Ref<Component> owner = it->owner;
    std::uint64_t parentId = it->id;
    routines_.push_back({id, child, owner, parentId});
    ResumeSlot(routines_.size() - 1);
    // Finished at once: the parent goes straight on.
    auto childIt = std::find_if(routines_.begin(), routines_.end(),
                                [&](const RoutineSlot& s) { return s.id == id; });
    if (childIt == routines_.end()) return false;
    // The parent is suspended on the child's id, not its handle, so the wait stays valid after the
    // child's frame is freed.
    parent.promise().wait = WaitState{};
    parent.promise().wait.kind = WaitKind::Child;
    parent.promise().wait.child = id;
    return true;
}

void Scheduler::ResumeSlot(size_t index) {
    RoutineSlot& slot = routines_[index];
    Routine::Handle h = slot.handle;
    std::uint64_t id = slot.id;
    // The old wait is cleared before resuming, so that whatever the routine awaits next starts
    // from a fresh state.
    h.promise().wait = WaitState{};
    // While this is set, a stop request only marks the slot; destroying a coroutine that is not
    // suspended is undefined behaviour.
    slot.running = true;
    h.resume();
    // The vector may have grown while it ran: find the slot again.
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [&](const RoutineSlot& s) { return s.id == id; });
    if (it == routines_.end()) return;
    it->running = false;
    // Covers both a routine that ran to its end and one that was stopped while it ran.
    if (h.done() || it->stopped) FinishRoutine(static_cast<size_t>(it - routines_.begin()));
}

void Scheduler::FinishRoutine(size_t index) {
    // A copy, because the erase below invalidates any reference into the vector. Erasing before
    // destroying also means that destructors in the frame no longer find this routine listed.
    RoutineSlot slot = routines_[index];
    routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(index));
    if (slot.handle) slot.handle.destroy();
    // Its children die with it.
    for (size_t i = 0; i < routines_.size(); ++i) {
        // Ids start at 1 and a parent of 0 means none, so top-level routines never match.
        if (routines_[i].parent == slot.id) {
            if (routines_[i].running)
                routines_[i].stopped = true;
            else {
                FinishRoutine(i);
                // The recursive call may have removed several slots, so the scan starts over: the
                // loop's increment wraps this value round to 0.
                i = static_cast<size_t>(-1);
            }
        }
    }
}

void Scheduler::ResumeRoutines(WaitKind phase) {
    // Routines started during this pass wait for the next one. The list keeps its buffer
    // between passes, so that a steady frame allocates nothing (a nested pass makes its own).
    std::vector<std::uint64_t> ids = std::move(resumeIds_);
    ids.clear();
    ids.reserve(routines_.size());
    for (const auto& s : routines_) ids.push_back(s.id);
    for (std::uint64_t id : ids) {
        auto it = std::find_if(routines_.begin(), routines_.end(),
                               [&](const RoutineSlot& s) { return s.id == id; });
        if (it == routines_.end()) continue;
        size_t index = static_cast<size_t>(it - routines_.begin());
        // A stopped routine still on the call stack is left for its own ResumeSlot to free.
        if (it->stopped || !it->owner) {
            if (!it->running) FinishRoutine(index);
            continue;
        }
        // This reference points into the coroutine frame, not the slot list, so it survives a
        // growing list.
        const WaitState& w = it->handle.promise().wait;
        bool ready = false;
        switch (phase) {
            case WaitKind::FixedStep:
                // The count must pass the mark: a wait marked 7 ends once fixedStepCount reaches
                // 8.
                ready = w.kind == WaitKind::FixedStep && time_.fixedStepCount > w.mark;
                break;
            case WaitKind::EndOfFrame:
                ready = w.kind == WaitKind::EndOfFrame;
                break;
            default:
                switch (w.kind) {
                    case WaitKind::NextFrame:
                        ready = time_.frameCount > w.mark;
                        break;
                    case WaitKind::GameTime:
                        ready = time_.time + kTimeEpsilon >= w.until;
                        break;
                    case WaitKind::RealTime:
                        ready = time_.realtimeSinceStartup + kTimeEpsilon >= w.until;
                        break;
                    case WaitKind::Until:
                        // The frame test comes first, so the condition is not asked in the frame
                        // of its mark. An empty condition never becomes ready.
                        ready = time_.frameCount > w.mark && w.condition && w.condition();
                        break;
                    case WaitKind::Child: {
                        std::uint64_t child = w.child;
                        // Finished and stopped children both leave the list, so either ends the
                        // parent's wait.
                        ready = std::none_of(routines_.begin(), routines_.end(),
                                             [&](const RoutineSlot& s) { return s.id == child; });
                        break;
                    }
                    // FixedStep and EndOfFrame waits land here and sleep on until their own phase.
                    default:
                        break;
                }
        }
        if (!ready) continue;
        // The condition may have stopped or started routines: look the slot up again.
        it = std::find_if(routines_.begin(), routines_.end(),
                          [&](const RoutineSlot& s) { return s.id == id; });
        if (it == routines_.end() || it->stopped) continue;
        ResumeSlot(static_cast<size_t>(it - routines_.begin()));
    }
    resumeIds_ = std::move(ids);
}

void Scheduler::StopRoutine(RoutineHandle handle) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].id != handle.id) continue;
        if (routines_[i].running)
            routines_[i].stopped = true;
        else
            FinishRoutine(i);
        return;
    }
}

void Scheduler::StopRoutines(const Component& owner) {
    for (size_t i = 0; i < routines_.size();) {
        RoutineSlot& s = routines_[i];
        // Slots whose owner no longer exists are cleared along the way.
        if (s.owner.Get() == &owner || !s.owner) {
            if (s.running) {
                s.stopped = true;
                ++i;
            } else {
                FinishRoutine(i);
                // Each restart follows the removal of at least one slot, so the loop ends.
                i = 0;  // children may have gone too
            }
        } else {
            ++i;
        }
    }
}

int Scheduler::RoutineCount() const noexcept {
    return static_cast<int>(routines_.size());
}

void Scheduler::Forget(const Component& owner) {
    StopRoutines(owner);
    CancelTimedCalls(owner, std::nullopt);
}

void Scheduler::DropRoutines() noexcept {
    for (auto& slot : routines_) {
        if (slot.handle) slot.handle.destroy();
    }
    routines_.clear();
}

}  // namespace bt
