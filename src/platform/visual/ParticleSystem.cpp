/*
 * Counts the particles an emitter has released over game time, without simulating any single one.
 * Play, Pause and Stop set the flags that Update reads; Update turns rate and frame time into
 * whole particles and carries the fraction forward. Emit adds to the same count directly. A quiet
 * timer, reset by each emission, tells Update when a stopped emitter can forget its count.
 */
#include "platform/visual/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

void ParticleSystem::Play() {
    // Resuming keeps the cycle time and the owed fraction, so emission carries on where it paused.
    if (paused_) {
        paused_ = false;
        playing_ = true;
        return;
    }
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    pending_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    pending_ = 0;
}

void ParticleSystem::Pause() {
    if (playing_) paused_ = true;
}

void ParticleSystem::Clear() {
    emitted_ = 0;
    pending_ = 0;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    emitted_ += count;
    quiet_ = 0;
}

int ParticleSystem::particleCount() const noexcept {
    // The cap is applied in 64 bits before narrowing, and a negative maxParticles counts as 0.
    return static_cast<int>(std::min<std::int64_t>(emitted_, std::max(maxParticles, 0)));
}

void ParticleSystem::OnEnable() {
    if (!playOnAwake) return;
    // Play returns early on a playing emitter, so stopping first guarantees a fresh cycle.
    Stop();
    Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::Update() {
    float dt = Time::frameSeconds();
    if (dt <= 0 || paused_) return;
    quiet_ += dt;
    if (!playing_) {
        // Bursts from Emit on a stopped emitter expire here too.
        if (emitted_ > 0 && quiet_ >= startLifetime) Clear();
        return;
    }
    lastRate_ = std::max(emissionRate.Evaluate(random_), 0.0f);
    float emitting = dt;
    time_ += dt;
    if (time_ >= duration) {
        if (loop && duration > 0) {
            time_ = std::fmod(time_, duration);
        } else {
            // Only the part of the frame inside the cycle emits: with duration 5, a 0.05 s step
            // ending at 5.02 emits for 0.03 s.
            emitting = std::max(dt - (time_ - duration), 0.0f);
            time_ = duration;
            playing_ = false;
        }
    }
    // At 10 per second and 0.016 s frames each adds 0.16; the seventh reaches 1.12, releases one
    // and keeps 0.12.
    pending_ += static_cast<double>(lastRate_) * emitting;
    double whole = std::floor(pending_);
    emitted_ += static_cast<std::int64_t>(whole);
    pending_ -= whole;
    if (whole > 0) quiet_ = 0;
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<ParticleSystem>("ParticleSystem")
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("loop", &ParticleSystem::loop)
        .Field("duration", &ParticleSystem::duration)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("flyTo", &ParticleSystem::flyTo)
        .Property("isPlaying", &ParticleSystem::isPlaying)
        .Property("particleCount", &ParticleSystem::particleCount)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Pause", &ParticleSystem::Pause)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit)
        .Register();
}  // namespace

}  // namespace bt
