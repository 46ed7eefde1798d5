#pragma once
// Routines: C++20 coroutines that a component starts and the world's Scheduler drives. A routine
// says what it waits for with co_await; the Scheduler owns the state and the World's frame has it
// resume the routine at one fixed point for each kind of wait:
//
//   co_await NextFrame();            after the next frame's Update
//   co_await WaitSeconds(s);         after Update, once s seconds of game time have passed
//   co_await WaitRealSeconds(s);     the same in unscaled time (runs while the time scale is 0)
//   co_await NextFixedStep();        after the next fixed step
//   co_await EndOfFrame();           at the end of the current frame
//   co_await WaitUntil(condition);   after Update, on the first frame the condition holds
//   co_await OtherRoutine();         starts it at once and waits until it has finished
//
// A routine runs synchronously from StartRoutine up to its first co_await.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace bt {

enum class WaitKind { None, NextFrame, GameTime, RealTime, FixedStep, EndOfFrame, Until, Child };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;                 // GameTime / RealTime deadline
    std::int64_t mark = 0;            // frame or fixed-step counter at the moment of waiting
    std::function<bool()> condition;  // Until
    std::uint64_t child = 0;          // Child: the routine id waited for
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const noexcept { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routine {
  public:
    struct promise_type {
        WaitState wait;
        std::uint64_t id = 0;  // set by the scheduler when started
        bool failed = false;

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) noexcept : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    [[nodiscard]] Handle Release() noexcept {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

    // Awaiting a routine starts it as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent) noexcept;  // false when the child finished at once
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{Release()}; }

  private:
    Handle handle_ = nullptr;
};

// --- awaitables
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};

[[nodiscard]] WaitAwaiter NextFrame();
[[nodiscard]] WaitAwaiter WaitSeconds(float seconds);
[[nodiscard]] WaitAwaiter WaitRealSeconds(float seconds);
[[nodiscard]] WaitAwaiter NextFixedStep();
[[nodiscard]] WaitAwaiter EndOfFrame();
[[nodiscard]] WaitAwaiter WaitUntil(std::function<bool()> condition);

}  // namespace bt
