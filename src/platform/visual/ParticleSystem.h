#pragma once
// A particle emitter as plain state. While playing it emits `emissionRate` particles per second
// of game time (a pair of constants is drawn afresh every frame); the window draws from the
// rate and the count. An emitter that plays on awake starts each time its
// object becomes active, and deactivating it stops and clears it. Once an emitter has stopped
// emitting, what it emitted is gone a lifetime later: a finished burst leaves nothing behind.

#include <cstdint>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/SceneObject.h"
#include "platform/services/RandomSource.h"
#include "platform/visual/RangeCurve.h"

namespace bt {

class ParticleSystem : public Component {
  public:
    // --- scene-file settings
    RangeCurve emissionRate{10.0f};  // particles per second
    bool playOnAwake = true;
    bool loop = true;
    float duration = 5;       // seconds of one cycle; a non-looping system stops after it
    float startLifetime = 5;  // seconds a particle lives (for drawing)
    float startSpeed = 5;
    float startSize = 1;
    Color startColor;
    int maxParticles = 1000;
    // --- drawing only (the window's business; the simulation never reads them)
    std::string sprite = "dot";  // "dot", "coin", "star" or "spark", tinted by startColor
    float gravityModifier = 0;   // pulls drawn particles down (1: the world's gravity)
    Ref<SceneObject> flyTo;      // a widget the drawn particles end their flight at (the wallet)

    // --- playback
    void Play();  // from the start of a cycle, unless already playing
    void Stop();  // stops emitting; what was emitted stays until Clear
    void Pause();
    void Clear();          // forgets what was emitted
    void Emit(int count);  // a burst, playing or not
    [[nodiscard]] bool isPlaying() const noexcept { return playing_ && !paused_; }
    [[nodiscard]] bool isPaused() const noexcept { return paused_; }
    [[nodiscard]] bool isStopped() const noexcept { return !playing_ && !paused_; }
    [[nodiscard]] float time() const noexcept { return time_; }  // into the current cycle
    [[nodiscard]] float sinceLastEmission() const noexcept { return quiet_; }  // seconds

    // --- emission
    void SetEmissionRate(float constant) { emissionRate = RangeCurve(constant); }
    void SetEmissionRate(float min, float max) { emissionRate = RangeCurve(min, max); }
    [[nodiscard]] float lastEmissionRate() const noexcept {
        return lastRate_;
    }  // last frame's draw
    [[nodiscard]] std::int64_t emittedCount() const noexcept { return emitted_; }  // since Clear
    [[nodiscard]] int particleCount() const noexcept;  // emitted, capped at maxParticles

    // --- lifecycle
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    double pending_ = 0;  // fraction of a particle owed by past frames
    std::int64_t emitted_ = 0;
    float quiet_ = 0;  // game seconds since a particle was last emitted
    float lastRate_ = 0;
    // Per-frame draws of a two-constant rate use their own stream, so an emitter in the scene
    // never shifts the game's seeded random sequence.
    RandomSource random_{0x5eed};
};

}  // namespace bt
