/*
 * Separates requesting a boost from running it: the trigger flags record a request, Update turns
 * it into a routine once its conditions hold, and the routine changes the body's velocity through
 * Push as frames pass. The in-progress flags keep a second boost of the same kind from starting,
 * but end differently: Update clears the ramp's by height, while the nitro routine clears its own.
 * The finish signals of the car's PositioningCar stop both routines.
 */
#include "match/BoostSystem.h"

#include <algorithm>
#include <cmath>

#include "match/CameraControllerForNitros.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/PositioningCar.h"
#include "platform/racing/RaceHost.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "racekit/GameController.h"

namespace bt {

[[maybe_unused]] const bool kBoostSystemPlayerOnly =
    GameController::MarkPlayerOnlyPart(typeid(BoostSystem));

[[maybe_unused]] const bool kBoostSystemRegistered =
    Reflect<BoostSystem>("BoostSystem")
        .Field("rb", &BoostSystem::rb)
        .Field("minHeightForInAirForRampBoost", &BoostSystem::minHeightForInAirForRampBoost)
        .Field("rampBoostInProgress", &BoostSystem::rampBoostInProgress)
        .Field("rampBoost", &BoostSystem::rampBoost)
        .Field("rampBoostApplyTime", &BoostSystem::rampBoostApplyTime)
        .Field("rampBoostTimer", &BoostSystem::rampBoostTimer)
        .Field("rampBoostHoldTime", &BoostSystem::rampBoostHoldTime)
        .Field("availableNitro", &BoostSystem::availableNitro)
        .Field("nitroBoostInProgress", &BoostSystem::nitroBoostInProgress)
        .Field("nitroBoost", &BoostSystem::nitroBoost)
        .Field("nitroBoostApplyTime", &BoostSystem::nitroBoostApplyTime)
        .Field("nitroBoostTimer", &BoostSystem::nitroBoostTimer)
        .Field("nitroBoostHoldTime", &BoostSystem::nitroBoostHoldTime)
        .Field("nitroBoostRemovalTime", &BoostSystem::nitroBoostRemovalTime)
        .Field("particleSystemForNitro", &BoostSystem::particleSystemForNitro)
        .Field("triggerRampBoost", &BoostSystem::triggerRampBoost)
        .Field("triggerNitroBoost", &BoostSystem::triggerNitroBoost)
        .Field("pickNitro", &BoostSystem::pickNitro)
        .Register();

// Leaves out the routine handles, subscribedTo_ and the signal connections, which belong to one
// instance. With a copied subscribedTo_, Subscribe would return early and the copy would never
// connect. A new scene field must be added to this list too, or copies lose its value.
BoostSystem::BoostSystem(const BoostSystem& other)
    : Component(other),
      rb(other.rb),
      minHeightForInAirForRampBoost(other.minHeightForInAirForRampBoost),
      rampBoostInProgress(other.rampBoostInProgress),
      rampBoost(other.rampBoost),
      rampBoostApplyTime(other.rampBoostApplyTime),
      rampBoostTimer(other.rampBoostTimer),
      rampBoostHoldTime(other.rampBoostHoldTime),
      availableNitro(other.availableNitro),
      nitroBoostInProgress(other.nitroBoostInProgress),
      nitroBoost(other.nitroBoost),
      nitroBoostApplyTime(other.nitroBoostApplyTime),
      nitroBoostTimer(other.nitroBoostTimer),
      nitroBoostHoldTime(other.nitroBoostHoldTime),
      nitroBoostRemovalTime(other.nitroBoostRemovalTime),
      particleSystemForNitro(other.particleSystemForNitro),
      triggerRampBoost(other.triggerRampBoost),
      triggerNitroBoost(other.triggerNitroBoost),
      pickNitro(other.pickNitro) {}

void BoostSystem::Start() {
    rb.Reset(FindComponent<Rigidbody>());
    triggerRampBoost = false;
    Subscribe();
}

void BoostSystem::Subscribe() {
    // The race controller may add the tracker after this car's first frame: keep trying.
    if (subscribedTo_) return;
    // Runs from Start and every Update until a tracker is found; setting subscribedTo_ then keeps
    // the handlers from being connected twice.
    PositioningCar* tracker = FindComponent<PositioningCar>();
    if (!tracker) return;
    subscribedTo_.Reset(tracker);
    Ref<BoostSystem> self(this);
    finished_ = tracker->OnFinishRaceAction.Connect([self] {
        if (self) self->OnRaceFinished();
    });
    forceFinished_ = tracker->OnForceFinishRaceAction.Connect([self] {
        if (self) self->OnRaceFinished();
    });
}

void BoostSystem::OnRaceFinished() {
    // The in-progress flags and the camera's view amount stay as they are.
    if (_rampRoutine) StopRoutine(_rampRoutine);
    if (_nitroRoutine) StopRoutine(_nitroRoutine);
    // A stopped nitro routine no longer reaches its own last lines, so the flame has to be put out
    // here.
    if (particleSystemForNitro) particleSystemForNitro->SetLive(false);
}

void BoostSystem::OnTriggerEnter(Collider& other) {
    SceneObject& o = other.sceneObject();
    if (o.HasTag("RampTrigger")) {
        // Only records the touch; Update starts the routine.
        triggerRampBoost = true;
    } else if (o.HasTag("Nitro") && pickNitro) {
        // With pickNitro off the branch is not taken, so the pickup stays in the world.
        availableNitro += 1;
        world().Destroy(&o);
    }
}

void BoostSystem::Update() {
    Subscribe();
    // A touch while the flag is set stays pending until the car drops below the height, which
    // clears the flag; the next frame starts the boost. The height test is an else branch, so it
    // cannot clear the flag in the frame that sets it.
    if (triggerRampBoost && !rampBoostInProgress) {
        rampBoostInProgress = true;
        triggerRampBoost = false;
        _rampRoutine = StartRoutine(RampBoostRoutine());
    } else if (transform().position().y < minHeightForInAirForRampBoost) {
        rampBoostInProgress = false;
    }
    // Before GO a press stays pending: the charge is spent when the race starts.
    if (triggerNitroBoost && availableNitro >= 1 && !nitroBoostInProgress && RaceRunning()) {
        // Clearing the request makes one press cost one charge. A press without a charge, or
        // during a running nitro, is left pending in the same way.
        triggerNitroBoost = false;
        availableNitro -= 1;
        _nitroRoutine = StartRoutine(NitroBoostRoutine());
    }
}

void BoostSystem::Push(float amount) {
    Rigidbody* body = rb.Get();
    if (!body) return;
    Vector3 forward = transform().forward();
    // Normalising a vector of almost no length would put invalid numbers into the velocity.
    if (glm::length(forward) < 1e-6f) return;
    body->SetVelocity(body->velocity() + glm::normalize(forward) * amount);
}

namespace {
// While the game is paused the boosts neither advance nor push.
bool Paused() {
    return std::abs(Time::clockRate()) < 1e-5f;
}
}  // namespace

bool BoostSystem::RaceRunning() {
    // Outside a race (a test stand, the fight's car) there is no start to wait for.
    RaceHost* host = RaceHost::Current();
    return !host || host->IsRaceStarted();
}

Routine BoostSystem::RampBoostRoutine() {
    // Progress runs by the fixed step per rendered frame, not by the frame time.
    const float step = Time::stepSeconds();
    float p = 0;
    // Waits for at least one frame end, then for as long as the pause lasts, so no push falls into
    // a paused frame.
    do co_await EndOfFrame();
    while (Paused());
    do {
        // With a step of 0.02 and an apply time of 0.04, p runs 0.5, 1, 1.5: three passes, since
        // the loop repeats at exactly 1. The clamp keeps the last push at full strength.
        p += step / rampBoostApplyTime;
        Push(rampBoost * std::clamp(p, 0.0f, 1.0f));
        do co_await EndOfFrame();
        while (Paused());
    } while (p <= 1);
    p = 0;
    do co_await EndOfFrame();
    while (Paused());
    do {
        p += step / rampBoostTimer;
        Push(rampBoost);
        do co_await EndOfFrame();
        while (Paused());
    } while (p <= 1);
    co_await WaitSeconds(rampBoostHoldTime);
}

Routine BoostSystem::NitroBoostRoutine() {
    const float step = Time::stepSeconds();
    nitroBoostInProgress = true;
    float p = 0;
    do co_await EndOfFrame();
    while (Paused());
    do {
        p += step / nitroBoostApplyTime;
        Push(nitroBoost * std::clamp(p, 0.0f, 1.0f));
        do co_await EndOfFrame();
        while (Paused());
    } while (p <= 1);
    // The flame appears only after the growing phase and stays lit through the hold and the fade.
    if (particleSystemForNitro) particleSystemForNitro->SetLive(true);
    p = 0;
    do co_await EndOfFrame();
    while (Paused());
    do {
        // Written before p grows, so the value stays within 0..1.
        CameraControllerForNitros::Range = p;
        p += step / nitroBoostTimer;
        Push(nitroBoost);
        do co_await EndOfFrame();
        while (Paused());
    } while (p <= 1);
    // Nothing pushes during the hold, and the camera keeps the last Range written.
    co_await WaitSeconds(nitroBoostHoldTime);
    p = 0;
    do co_await EndOfFrame();
    while (Paused());
    do {
        p += step / nitroBoostRemovalTime;
        // Written after p grows, so the last pass can go below 0: steps of 0.4 give 0.6, 0.2,
        // -0.2. The assignment after the loop leaves exactly 0.
        CameraControllerForNitros::Range = 1 - p;
        do co_await EndOfFrame();
        while (Paused());
    } while (p <= 1);
    // Cleared only after the fade, so a new nitro cannot start while the old one still drives
    // Range.
    nitroBoostInProgress = false;
    if (particleSystemForNitro) particleSystemForNitro->SetLive(false);
    CameraControllerForNitros::Range = 0;
}

}  // namespace bt
