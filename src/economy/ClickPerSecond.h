#pragma once
// The tap meter: measures the tap rate and publishes three smoothed intensities. A tap counts 1
// when made and its weight falls to 0 over one second; the weighted sum over the live taps,
// divided by each intensity's maximum, is where that intensity heads at its own speed.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class ParticleSystem;

class ClickPerSecond : public Component {
  public:
    static inline Ref<ClickPerSecond> Instance;  // set when the object is created

    // --- the three intensities, 0..1
    static inline float TapsPerSecondRange = 0;                // income
    static inline float TapsPerSecondRangeForCar = 0;          // character motion
    static inline float TapsPerSecondRangeForEnvironment = 0;  // scenery, camera, income text

    static constexpr float kEmptySlot = -100;
    static constexpr int kInitialSlots = 10;

    // --- scene-file fields
    float maxTaps = 6;  // weighted count at which each intensity reaches 1
    float maxTapsForCar = 6;
    float maxTapsForEnvironment = 6;
    float tapsPerSecondRangeChangeSpeed = 1;  // largest change per second (also the idle speed)
    float tapsPerSecondRangeChangeSpeedForCar = 1;
    float tapsPerSecondRangeChangeSpeedForEnvironment = 1;
    Ref<ParticleSystem> initialParticle;  // tap-tutorial effects
    Ref<ParticleSystem> carTopParticle;
    Ref<ParticleSystem> carFullParticle;
    Vector2 maxParticleCarTopParticles{0, 20};  // emission at the low / high end of its band
    Vector2 maxParticleCarFullParticles{0, 20};

    // --- runtime
    std::vector<float> _taps;  // tap times since scene load; kEmptySlot marks a free slot
    float tapsPerSecond = 0;   // current weighted count
    float _timer = 0;          // seconds with the scenery intensity at or above 0.8

    // Whether a tap counts now: from the tutorial's tap step on, and after the tutorial.
    [[nodiscard]] static bool TapsCount();

    // --- persisted (written by the boosts)
    [[nodiscard]] static float AutoTapTimer();  // RvsController's key

    // --- operations
    void TutorialCompleted();  // reports the tap step to the tutorial
    // First free slot of the whole list, or -1. Any freed slot is reused, so the list never
    // grows past the most taps alive at once.
    [[nodiscard]] int FindEmptyIndex() const;
    void RecordTap(float now);

    // --- lifecycle
    void Awake() override;
    void Update() override;

  private:
    void Idle(float dt);
    void Effects();
};

}  // namespace bt
