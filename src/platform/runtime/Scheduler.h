#pragma once
// The world's scheduler: timed calls of a component's registered methods by name, and the
// routines components start. It keeps no clock of its own but reads the world's; the World runs
// it at fixed points of the frame (see World::Step) and drops a component's share when that
// component is deactivated or destroyed. Components reach it through their helpers (CallLater,
// StartRoutine, ...).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Time.h"

namespace bt {

class Component;

class Scheduler {
  public:
    explicit Scheduler(const TimeState& time) noexcept : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- timed calls, in game time; repeat 0 runs once
    void AddTimedCall(Component& owner, std::string_view method, double delay, double repeat);
    void CancelTimedCalls(const Component& owner, std::optional<std::string_view> method);
    [[nodiscard]] bool HasTimedCall(const Component& owner,
                                    std::optional<std::string_view> method) const;
    // The calls that fell due, in the order they did; calls added meanwhile wait for the next
    // frame, calls cancelled meanwhile do not run.
    void RunTimedCalls();

    // --- routines
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component& owner);
    // Used by awaiting a child routine: starts it under the parent's owner.
    bool StartChildRoutine(Routine::Handle parent, Routine::Handle child);
    [[nodiscard]] int RoutineCount() const noexcept;
    // Resumes the routines whose wait is over at this point of the frame: FixedStep after a
    // fixed step, EndOfFrame at the frame's end, NextFrame after Update (every other wait).
    void ResumeRoutines(WaitKind phase);
    // A destroyed component: its routines stop and its timed calls go.
    void Forget(const Component& owner);
    // The world is going: routine frames are freed without running any further.
    void DropRoutines() noexcept;

  private:
    struct TimedCall {
        Ref<Component> owner;
        std::string method;
        double due;
        double repeat;  // 0: once
        std::uint64_t order;
        bool cancelled = false;
    };
    struct RoutineSlot {
        std::uint64_t id;
        Routine::Handle handle;
        Ref<Component> owner;
        std::uint64_t parent = 0;
        bool stopped = false;
        bool running = false;
    };

    [[nodiscard]] TimedCall* FindCall(std::uint64_t order) noexcept;
    void ResumeSlot(size_t index);
    void FinishRoutine(size_t index);

    const TimeState& time_;

    std::vector<TimedCall> timedCalls_;
    std::uint64_t nextCallOrder_ = 1;
    std::vector<std::pair<double, std::uint64_t>> dueCalls_;  // RunTimedCalls' list (due, order)
    std::string runningMethod_;  // the name being called, kept for its buffer

    std::vector<RoutineSlot> routines_;
    std::vector<std::uint64_t> resumeIds_;  // ResumeRoutines' list, kept for its buffer
    std::uint64_t nextRoutineId_ = 1;
};

}  // namespace bt
