/*
 * Wobbles the transform's local position around a stored rest position. Shake sets the strength
 * and the time left, AfterUpdate writes a new offset from the rest position until that time runs
 * out, and Settle puts the rest position back, then or when the component is disabled.
 */
#include "platform/animation/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {

void CameraShake::Shake(float strength) {
    // Taken only while idle: mid-shake the position is already displaced, and using it would make
    // the object drift.
    if (!IsShaking()) rest_ = transform().localPosition;
    // The rest of a running shake can outweigh a weaker new one: 0.4 with half its time left
    // counts as 0.2, so a new 0.1 restarts at 0.2.
    strength_ = std::max(strength_ * (left_ / std::max(duration, 1e-3f)), strength);
    left_ = duration;
    elapsed_ = 0;
}

void CameraShake::ShakeAll(float strength) {
    World* world = World::TryCurrent();
    if (!world) return;
    for (CameraShake* shake : world->FindAll<CameraShake>()) shake->Shake(strength);
}

void CameraShake::AfterUpdate() {
    if (!IsShaking()) return;
    float dt = Time::realFrameSeconds();
    elapsed_ += dt;
    left_ -= dt;
    if (left_ <= 0) {
        Settle();
        return;
    }
    float fade = left_ / std::max(duration, 1e-3f);
    float w = 2 * 3.14159265f * frequency * elapsed_;
    Vector3 offset(std::sin(w) + 0.5f * std::sin(2.3f * w + 1.1f),
                   std::sin(1.7f * w + 0.4f) + 0.4f * std::sin(3.1f * w),
                   0.3f * std::sin(0.9f * w + 2.0f));
    transform().localPosition = rest_ + offset * (strength_ * fade * fade / 1.5f);
}

void CameraShake::OnDisable() {
    Settle();
}

void CameraShake::Settle() {
    // When idle, rest_ may be out of date, so the position is left alone.
    if (left_ > 0 || strength_ > 0) transform().localPosition = rest_;
    left_ = 0;
    strength_ = 0;
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<CameraShake>("CameraShake")
                                              .Field("duration", &CameraShake::duration)
                                              .Field("frequency", &CameraShake::frequency)
                                              .Method("Shake", &CameraShake::Shake)
                                              .Register();
}  // namespace

}  // namespace bt
