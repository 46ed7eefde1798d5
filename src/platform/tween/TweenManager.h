#pragma once
// The world's tweens. Every tween advances once per frame in the frame-start hook (after input,
// before the fixed steps and Update), by the frame's game time, or its real time when unscaled.
// A tween made during a frame first moves at the start of the next one. A tween belongs to an
// owner (the object or component it animates): when the owner is destroyed the tween dies
// silently, with no WhenDone.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace bt {

class World;

// What a tween animates: reads its start, writes a step, moves on for incremental loops.
class TweenCore {
  public:
    virtual ~TweenCore() = default;
    virtual void Capture(bool relative) = 0;  // read the start value (end += start if relative)
    virtual void Apply(float eased) = 0;      // 0: this pass's start, 1: its end (exactly)
    virtual void Increment() = 0;             // incremental loop: start and end move on
    virtual void ResetToCaptured() = 0;       // undo the increments (Restart, Rewind)
    virtual void SwapForFrom() = 0;           // TowardsCurrent(): the given value becomes the start
};

struct TweenRecord {
    std::uint64_t id = 0;
    WeakLife ownerLife;
    std::unique_ptr<TweenCore> core;
    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: forever
    RepeatKind repeatKind = RepeatKind::Restart;
    bool relative = false;
    bool from = false;
    bool unscaled = false;
    bool autoKill = true;
    std::function<void()> whenDone, eachStep;

    // progress
    float delayLeft = 0;
    float position = 0;  // seconds into the current pass
    int passesDone = 0;
    bool captured = false;
    bool paused = false;
    bool complete = false;
    bool dead = false;
};

class TweenManager {
  public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    [[nodiscard]] static TweenManager& Of(World& world);

    // --- making tweens (the DO... functions call this)
    Tween Add(const Alive& owner, std::unique_ptr<TweenCore> core, float duration);

    // --- the frame
    void Advance(float scaledDt, float unscaledDt);

    // --- queries and bulk control
    [[nodiscard]] TweenRecord* Find(std::uint64_t id);
    [[nodiscard]] int ActiveCount() const;
    int KillTweensOf(const Alive& owner, bool complete = false);  // returns how many
    void KillAll();

    // --- used by the handle
    void Kill(TweenRecord& r, bool complete);
    void Restart(TweenRecord& r, bool includeDelay, bool paused);
    void Complete(TweenRecord& r);
    void EnsureFromApplied(TweenRecord& r);

  private:
    void Step(TweenRecord& r, float dt);
    void Finish(TweenRecord& r);
    void Sweep();

    World& world_;
    int hookId_ = 0;
    LifeToken life_ = std::make_shared<const char>(0);
    std::uint64_t nextId_ = 1;
    std::vector<std::uint64_t> order_;  // update order: creation order
    std::unordered_map<std::uint64_t, std::unique_ptr<TweenRecord>> records_;
    bool advancing_ = false;
};

}  // namespace bt
