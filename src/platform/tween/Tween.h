#pragma once
// A handle to a running tween: an id and a weak link to the world's TweenManager. Copy it
// freely; once the tween is finished (and auto-killed), killed, or its target destroyed, every
// call on the handle is a harmless no-op and IsActive() reads false.
//
//   TweenMove(transform(), target, 0.3f).Easing(Ease::OutBack).WhenDone([this] { Land(); });

#include <cstdint>
#include <functional>

#include "platform/runtime/Ref.h"
#include "platform/tween/Ease.h"

namespace bt {

class TweenManager;
struct TweenRecord;

enum class RepeatKind {
    Restart,     // every pass runs from the start value to the end value
    Yoyo,        // odd passes run backwards (time mirrored, so the ease is mirrored too)
    Accumulate,  // every pass adds the change once more: start and end move on by it
};

class Tween {
  public:
    Tween() = default;

    // --- settings (fluent; meant right after the tween is made, before it starts)
    Tween& Delay(float seconds);
    Tween& Easing(Ease ease);
    Tween& Repeat(int loops, RepeatKind type = RepeatKind::Restart);  // passes; -1 forever
    Tween& ByOffset(bool relative = true);  // the end value is an offset from the start value
    Tween& TowardsCurrent();  // runs from the given value to the current one; applied at once
    Tween& SetUnscaled(bool unscaled = true);  // real time: runs on under time scale 0
    Tween& AutoRemove(bool autoKill);          // false: kept after completion for Restart/Rewind
    Tween& WhenDone(std::function<void()> callback);  // after the last pass, not on kill
    Tween& EachStep(std::function<void()> callback);  // after every applied step

    // --- control
    void Kill(bool complete = false);  // complete: jump to the end and call WhenDone first
    void Pause();
    void Play();
    void Restart(bool includeDelay = true);  // back to the captured start values, playing
    void Rewind();                           // back to the start values, paused
    void Complete();                         // to the end of the last pass, WhenDone

    // --- state
    [[nodiscard]] bool IsActive() const;   // exists (not killed, not auto-killed)
    [[nodiscard]] bool IsPlaying() const;  // active, not paused and not complete
    [[nodiscard]] bool IsComplete() const;
    [[nodiscard]] int CompletedLoops() const;
    [[nodiscard]] float Duration() const;  // of one pass, delay excluded
    [[nodiscard]] std::uint64_t id() const noexcept { return id_; }

  private:
    friend class TweenManager;
    Tween(TweenManager* manager, WeakLife managerLife, std::uint64_t id)
        : manager_(manager), managerLife_(std::move(managerLife)), id_(id) {}
    [[nodiscard]] TweenRecord* Record() const;

    TweenManager* manager_ = nullptr;
    WeakLife managerLife_;  // the manager dies with its world
    std::uint64_t id_ = 0;
};

}  // namespace bt
