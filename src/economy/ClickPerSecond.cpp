/*
 * Turns screen taps into three smoothed intensities, kept as static values so that other classes
 * can read them without an instance. Update first asks TapsCount whether taps matter at this point
 * of the tutorial; if not, Idle lets the intensities sink to 0. Otherwise a pointer release is
 * stored as a time in _taps, the stored times are weighed by age, and the intensities move towards
 * the result. A running auto-tap timer then overrides them with 1, before Effects sets the
 * particle emission.
 */
#include "economy/ClickPerSecond.h"

#include <algorithm>
#include <cmath>

#include "economy/RvsController.h"
#include "foundation/BoardServices.h"
#include "foundation/TutorialSteps.h"
#include "platform/audio/SoundEffects.h"
#include "platform/input/Input.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/ParticleSystem.h"
#include "services/FBAnalytics.h"

namespace bt {
namespace {

// Lands exactly on the target once it is within maxDelta, so the value cannot overshoot and swing
// around it. From 0.2 towards 1 with maxDelta 0.05 the result is 0.25.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// A maximum of 0 gives 0 instead of a division by zero. With a maximum of 6, a count of 3 gives
// 0.5 and a count of 9 is capped at 1.
float Target(float count, float maximum) {
    return maximum == 0 ? 0 : Clamp01(count / maximum);
}

// Tap times count from the scene load, so they stay far from the marker of -100 and a small
// tolerance is enough.
bool IsEmpty(float slot) {
    return std::fabs(slot - ClickPerSecond::kEmptySlot) <= 0.01f;
}

void SetRate(const Ref<ParticleSystem>& particles, float rate) {
    if (ParticleSystem* p = particles.Get()) p->SetEmissionRate(rate);
}

}  // namespace

float ClickPerSecond::AutoTapTimer() {
    return RvsController::AutoTapTimer();
}

// The intensities are static and outlive the object, so without this reset a new copy would start
// with the values the last one left.
void ClickPerSecond::Awake() {
    Instance = this;
    _timer = 0;
    TapsPerSecondRange = 0;
    TapsPerSecondRangeForCar = 0;
    TapsPerSecondRangeForEnvironment = 0;
    _taps.assign(kInitialSlots, kEmptySlot);
}

// May run many times: each tap schedules a delayed call, and Update calls it in every frame where
// the scenery intensity is at least 0.8 and _timer is past 2.5.
void ClickPerSecond::TutorialCompleted() {
    BoardServices::CompleteTutorialStep(TutorialSteps::kTap);
}

int ClickPerSecond::FindEmptyIndex() const {
    for (size_t i = 0; i < _taps.size(); ++i) {
        if (IsEmpty(_taps[i])) return static_cast<int>(i);
    }
    return -1;
}

void ClickPerSecond::RecordTap(float now) {
    int slot = FindEmptyIndex();
    if (slot >= 0)
        _taps[static_cast<size_t>(slot)] = now;
    else
        _taps.push_back(now);
    // The second argument follows the slot count: 10 slots give 10 % 4 = 2 and so about 1.017,
    // within a range of 0.95 to 1.05.
    SoundEffects::Play("tap", 0.95f + 0.1f * static_cast<float>(_taps.size() % 4) / 3.0f);
    CallLater("TutorialCompleted", FBAnalytics::TapTapTutorialTimer());
}

// Stored taps are left alone here. They are times, so those a second old or more drop out when
// Update next weighs them.
void ClickPerSecond::Idle(float dt) {
    float step = tapsPerSecondRangeChangeSpeed * dt;
    TapsPerSecondRange = MoveTowards(TapsPerSecondRange, 0, step);
    TapsPerSecondRangeForCar = MoveTowards(TapsPerSecondRangeForCar, 0, step);
    TapsPerSecondRangeForEnvironment = MoveTowards(TapsPerSecondRangeForEnvironment, 0, step);
    SetRate(carTopParticle, 0);
    SetRate(carFullParticle, 0);
}

bool ClickPerSecond::TapsCount() {
    int step = BoardServices::TutorialStep();
    bool completed = BoardServices::IsTutorialCompleted();
    // True during the tap step, and past it once the tutorial is completed; the steps in between
    // return false.
    return !(step < TutorialSteps::kTap || (step > TutorialSteps::kTap && !completed));
}

void ClickPerSecond::Update() {
    float dt = Time::frameSeconds();
    if (!TapsCount()) {
        Idle(dt);
        return;
    }

    float now = Time::timeSinceLevelLoad();
    // Recorded before the weighing below, so a new tap already counts as 1 in its own frame.
    if (Input::PointerWentUp(0)) RecordTap(now);

    float sum = 0;
    for (float& tap : _taps) {
        if (IsEmpty(tap)) continue;
        if (tap <= now - 1) {
            tap = kEmptySlot;
            continue;
        }
        // At now = 10 a tap made at 9.4 adds 0.4, while one made at 9.0 has just been freed.
        sum += tap - now + 1;
    }
    // A NaN target would fail both comparisons in MoveTowards and push the intensities down
    // without end.
    tapsPerSecond = std::isnan(sum) ? 0 : sum;

    TapsPerSecondRange = MoveTowards(TapsPerSecondRange, Target(tapsPerSecond, maxTaps),
                                     tapsPerSecondRangeChangeSpeed * dt);
    TapsPerSecondRangeForCar =
        MoveTowards(TapsPerSecondRangeForCar, Target(tapsPerSecond, maxTapsForCar),
                    tapsPerSecondRangeChangeSpeedForCar * dt);
    TapsPerSecondRangeForEnvironment =
        MoveTowards(TapsPerSecondRangeForEnvironment, Target(tapsPerSecond, maxTapsForEnvironment),
                    tapsPerSecondRangeChangeSpeedForEnvironment * dt);

    if (TapsPerSecondRangeForEnvironment >= 0.8f) {
        // Never reset: separate bursts add up.
        _timer += dt;
        if (_timer > 2.5f) TutorialCompleted();
    }
    // Set after the smoothing, so when the timer runs out the intensities fall from 1 at their own
    // speeds instead of dropping at once.
    if (AutoTapTimer() > 0) {
        TapsPerSecondRange = 1;
        TapsPerSecondRangeForCar = 1;
        TapsPerSecondRangeForEnvironment = 1;
    }
    Effects();
}

void ClickPerSecond::Effects() {
    if (BoardServices::IsTutorialCompleted()) {
        SetRate(carTopParticle, 0);
        SetRate(carFullParticle, 0);
        return;
    }
    float e = TapsPerSecondRangeForEnvironment;
    SetRate(initialParticle, 0);
    // The lower half of the intensity drives the top effect and the upper half the full one. With
    // both bands at 0 to 20, 0.25 emits 10 and 0, and 0.75 emits 20 and 10.
    float top = Clamp01(e / 0.5f);
    float full = Clamp01((e - 0.5f) / 0.5f);
    SetRate(carTopParticle,
            maxParticleCarTopParticles.x +
                (maxParticleCarTopParticles.y - maxParticleCarTopParticles.x) * top);
    SetRate(carFullParticle,
            maxParticleCarFullParticles.x +
                (maxParticleCarFullParticles.y - maxParticleCarFullParticles.x) * full);
}

namespace {
// The static intensities are exposed as properties without setters. TapCount reports the number of
// slots, free ones included, so it starts at 10.
[[maybe_unused]] const bool kRegistered =
    Reflect<ClickPerSecond>("ClickPerSecond")
        .Field("maxTaps", &ClickPerSecond::maxTaps)
        .Field("maxTapsForCar", &ClickPerSecond::maxTapsForCar)
        .Field("maxTapsForEnvironment", &ClickPerSecond::maxTapsForEnvironment)
        .Field("tapsPerSecondRangeChangeSpeed", &ClickPerSecond::tapsPerSecondRangeChangeSpeed)
        .Field("tapsPerSecondRangeChangeSpeedForCar",
               &ClickPerSecond::tapsPerSecondRangeChangeSpeedForCar)
        .Field("tapsPerSecondRangeChangeSpeedForEnvironment",
               &ClickPerSecond::tapsPerSecondRangeChangeSpeedForEnvironment)
        .Field("initialParticle", &ClickPerSecond::initialParticle)
        .Field("carTopParticle", &ClickPerSecond::carTopParticle)
        .Field("carFullParticle", &ClickPerSecond::carFullParticle)
        .Field("maxParticleCarTopParticles", &ClickPerSecond::maxParticleCarTopParticles)
        .Field("maxParticleCarFullParticles", &ClickPerSecond::maxParticleCarFullParticles)
        .Field("_taps", &ClickPerSecond::_taps)
        .Field("tapsPerSecond", &ClickPerSecond::tapsPerSecond)
        .Field("_timer", &ClickPerSecond::_timer)
        .Property("TapsPerSecondRange",
                  [](const ClickPerSecond&) { return ClickPerSecond::TapsPerSecondRange; })
        .Property("TapsPerSecondRangeForCar",
                  [](const ClickPerSecond&) { return ClickPerSecond::TapsPerSecondRangeForCar; })
        .Property(
            "TapsPerSecondRangeForEnvironment",
            [](const ClickPerSecond&) { return ClickPerSecond::TapsPerSecondRangeForEnvironment; })
        .Property("AutoTapTimer",
                  [](const ClickPerSecond&) { return ClickPerSecond::AutoTapTimer(); })
        .Property("TapCount",
                  [](const ClickPerSecond& c) { return static_cast<int>(c._taps.size()); })
        .Method("TutorialCompleted", &ClickPerSecond::TutorialCompleted)
        .Register();
}  // namespace

}  // namespace bt
