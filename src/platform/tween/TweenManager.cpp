/*
 * Runs tweens from a frame-start hook: Advance walks them in creation order, and Step uses up the
 * delay, captures the start value, counts finished passes and writes the eased value. Finish puts
 * a tween on its exact last value and runs its callback. A stopped tween is only marked dead, and
 * Sweep alone removes records, never during the walk, so callbacks may add or kill tweens
 * meanwhile. The handle's methods look the record up by id on each call and have no effect once it
 * is dead or gone.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/World.h"

namespace bt {

// Beyond this many whole passes in one step an endless tween skips ahead instead of looping.
constexpr int kMaxPassesPerStep = 10000;

TweenManager::TweenManager(World& world) : world_(world) {
    hookId_ = world_.AddFrameStartHook([this] {
        const TimeState& t = world_.time();
        Advance(t.frameSeconds, t.realFrameSeconds);
    });
}

TweenManager::~TweenManager() {
    world_.RemoveHook(hookId_);
}

TweenManager& TweenManager::Of(World& world) {
    return world.Service<TweenManager>();
}

Tween TweenManager::Add(const Alive& owner, std::unique_ptr<TweenCore> core, float duration) {
    auto r = std::make_unique<TweenRecord>();
    // Ids are not reused, so a handle to a removed tween finds nothing rather than a newer one.
    r->id = nextId_++;
    r->ownerLife = owner.Life();
    r->core = std::move(core);
    r->duration = std::max(0.0f, duration);
    std::uint64_t id = r->id;
    records_.emplace(id, std::move(r));
    order_.push_back(id);
    return Tween(this, life_, id);
}

void TweenManager::Advance(float scaledDt, float unscaledDt) {
    advancing_ = true;
    // Tweens made by a callback during this pass wait for the next frame.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord* r = Find(order_[i]);
        if (!r || r->dead) continue;
        if (r->ownerLife.expired()) {
            r->dead = true;  // the target is gone: die quietly
            continue;
        }
        Step(*r, r->unscaled ? unscaledDt : scaledDt);
    }
    advancing_ = false;
    Sweep();
}

void TweenManager::Step(TweenRecord& r, float dt) {
    if (r.paused || r.complete || dt < 0) return;
    if (r.delayLeft > 0) {
        if (dt < r.delayLeft) {
            r.delayLeft -= dt;
            return;
        }
        // What is left of the frame goes to the first pass: a 0.5 s step with 0.2 s of delay left
        // moves the tween by 0.3 s.
        dt -= r.delayLeft;
        r.delayLeft = 0;
    }
    // Read after the delay, so the tween starts from wherever its target is at that moment.
    if (!r.captured) {
        r.core->Capture(r.relative);
        r.captured = true;
    }
    // There is no pass length to divide by: the tween ends on this step, and an endless one counts
    // as a single pass.
    if (r.duration <= 0) {
        r.passesDone = std::max(1, r.loops);
        Finish(r);
        return;
    }
    r.position += dt;
    int passes = 0;
    // One long step may cover several passes: with a duration of 1, 3 loops and position 2.5, two
    // passes are counted and 0.5 is left; at 3.0 the third calls Finish. A loop count of 0 plays
    // one pass.
    while (r.position >= r.duration) {
        int next = r.passesDone + 1;
        if (r.loops >= 0 && next >= std::max(1, r.loops)) {
            r.passesDone = next;
            Finish(r);
            return;
        }
        r.passesDone = next;
        r.position -= r.duration;
        if (r.repeatKind == RepeatKind::Accumulate) r.core->Increment();
        // fmod brings position below duration, which ends the loop even when duration is too tiny
        // for the subtraction to change position.
        if (++passes >= kMaxPassesPerStep) r.position = std::fmod(r.position, r.duration);
    }
    float t = r.position / r.duration;
    bool backwards = r.repeatKind == RepeatKind::Yoyo && r.passesDone % 2 == 1;
    r.core->Apply(EvaluateEase(r.ease, backwards ? 1 - t : t));
    if (r.eachStep) r.eachStep();
}

void TweenManager::Finish(TweenRecord& r) {
    // The last pass ends exactly on its end: the target for a forward pass, the start after an
    // even number of yoyo passes.
    int last = std::max(0, r.passesDone - 1);
    bool backwards = r.repeatKind == RepeatKind::Yoyo && last % 2 == 1;
    r.core->Apply(backwards ? 0.0f : 1.0f);
    r.position = r.duration;
    r.complete = true;
    if (r.eachStep) r.eachStep();
    if (r.whenDone) {
        // Moved out, not copied (no allocation): the callback may restart or kill this very
        // tween; a restarted one gets it back unless the callback gave it another.
        auto callback = std::move(r.whenDone);
        r.whenDone = nullptr;
        callback();
        if (!r.whenDone) r.whenDone = std::move(callback);
    }
    // A callback that restarted the tween has cleared complete, which keeps it alive here.
    if (r.complete && r.autoKill) r.dead = true;
}

void TweenManager::Sweep() {
    if (advancing_) return;
    std::erase_if(order_, [this](std::uint64_t id) {
        auto it = records_.find(id);
        if (it == records_.end()) return true;
        if (!it->second->dead) return false;
        records_.erase(it);
        return true;
    });
}

TweenRecord* TweenManager::Find(std::uint64_t id) {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const auto& [id, r] : records_) {
        if (!r->dead && !r->ownerLife.expired()) ++n;
    }
    return n;
}

int TweenManager::KillTweensOf(const Alive& owner, bool complete) {
    WeakLife life = owner.Life();
    int n = 0;
    // Walks a copy of the ids, since completing a tween runs callbacks that may add to order_.
    for (std::uint64_t id : std::vector<std::uint64_t>(order_)) {
        TweenRecord* r = Find(id);
        if (!r || r->dead) continue;
        // When neither sorts before the other they share one life token; this also tells owners
        // apart after they have expired.
        if (r->ownerLife.owner_before(life) || life.owner_before(r->ownerLife)) continue;
        Kill(*r, complete);
        ++n;
    }
    return n;
}

void TweenManager::KillAll() {
    for (auto& [id, r] : records_) r->dead = true;
    Sweep();
}

void TweenManager::Kill(TweenRecord& r, bool complete) {
    if (r.dead) return;
    if (complete && !r.complete) Complete(r);
    r.dead = true;
}

void TweenManager::Restart(TweenRecord& r, bool includeDelay, bool paused) {
    // Only a captured tween has a start to go back to; one still waiting leaves its target
    // untouched.
    if (r.captured) {
        r.core->ResetToCaptured();
        r.core->Apply(0);
    }
    r.position = 0;
    r.passesDone = 0;
    r.complete = false;
    r.paused = paused;
    r.delayLeft = includeDelay ? r.delay : 0;
}

void TweenManager::Complete(TweenRecord& r) {
    if (r.complete || r.dead) return;
    if (!r.captured) {
        r.core->Capture(r.relative);
        r.captured = true;
    }
    r.delayLeft = 0;
    // An endless tween stops at the close of its current pass: with 3 done the count becomes 4, so
    // a yoyo ends on its start.
    r.passesDone = r.loops >= 0 ? std::max(1, r.loops) : r.passesDone + 1;
    Finish(r);
}

void TweenManager::EnsureFromApplied(TweenRecord& r) {
    // Captures at once rather than after the delay, so ByOffset must come earlier in the chain to
    // count. Apply(0) then puts the target at the given value straight away, before any delay has
    // run.
    if (r.from || r.captured) return;
    r.from = true;
    r.core->Capture(r.relative);
    r.core->SwapForFrom();
    r.captured = true;
    r.core->Apply(0);
}

// --- the handle ------------------------------------------------------------------------------

TweenRecord* Tween::Record() const {
    // The life token is tested first, as manager_ may point to a destroyed manager.
    if (!manager_ || managerLife_.expired()) return nullptr;
    TweenRecord* r = manager_->Find(id_);
    return r && !r->dead ? r : nullptr;
}

Tween& Tween::Delay(float seconds) {
    if (TweenRecord* r = Record()) {
        r->delay = std::max(0.0f, seconds);
        // Only a tween that has not moved yet takes the new delay now; otherwise it counts from
        // the next Restart that includes the delay.
        if (r->position == 0 && r->passesDone == 0 && !r->complete) r->delayLeft = r->delay;
    }
    return *this;
}
Tween& Tween::Easing(Ease ease) {
    if (TweenRecord* r = Record()) r->ease = ease;
    return *this;
}
Tween& Tween::Repeat(int loops, RepeatKind type) {
    if (TweenRecord* r = Record()) {
        r->loops = loops < 0 ? -1 : loops;
        r->repeatKind = type;
    }
    return *this;
}
Tween& Tween::ByOffset(bool relative) {
    if (TweenRecord* r = Record()) r->relative = relative;
    return *this;
}
Tween& Tween::TowardsCurrent() {
    if (TweenRecord* r = Record()) manager_->EnsureFromApplied(*r);
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenRecord* r = Record()) r->unscaled = unscaled;
    return *this;
}
Tween& Tween::AutoRemove(bool autoKill) {
    if (TweenRecord* r = Record()) r->autoKill = autoKill;
    return *this;
}
Tween& Tween::WhenDone(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->whenDone = std::move(callback);
    return *this;
}
Tween& Tween::EachStep(std::function<void()> callback) {
    if (TweenRecord* r = Record()) r->eachStep = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenRecord* r = Record()) manager_->Kill(*r, complete);
}
void Tween::Pause() {
    if (TweenRecord* r = Record()) r->paused = true;
}
void Tween::Play() {
    if (TweenRecord* r = Record()) r->paused = false;
}
void Tween::Restart(bool includeDelay) {
    if (TweenRecord* r = Record()) manager_->Restart(*r, includeDelay, false);
}
void Tween::Rewind() {
    if (TweenRecord* r = Record()) manager_->Restart(*r, true, true);
}
void Tween::Complete() {
    if (TweenRecord* r = Record()) manager_->Complete(*r);
}

bool Tween::IsActive() const {
    TweenRecord* r = Record();
    return r && !r->ownerLife.expired();
}
bool Tween::IsPlaying() const {
    TweenRecord* r = Record();
    return r && !r->ownerLife.expired() && !r->paused && !r->complete;
}
bool Tween::IsComplete() const {
    TweenRecord* r = Record();
    // A tween with autoKill is marked dead right after its callback, and from then on this reads
    // false.
    return r && r->complete;
}
int Tween::CompletedLoops() const {
    TweenRecord* r = Record();
    return r ? r->passesDone : 0;
}
float Tween::Duration() const {
    TweenRecord* r = Record();
    return r ? r->duration : 0;
}

}  // namespace bt
