#pragma once
// The clocks of the frame. Read through Time:: from gameplay; the World owns the values.

#include <cstdint>

namespace bt {

struct TimeState {
    float frameSeconds = 0;  // scaled; the fixed step inside FixedUpdate
    float realFrameSeconds = 0;
    float stepSeconds = 0.02f;
    float clockRate = 1;
    float maximumFrameSeconds = 1.0f / 3;  // caps the fixed steps one frame may run
    double time = 0;                       // game time since start (scaled)
    double unscaledTime = 0;
    double fixedTime = 0;
    double timeSinceLevelLoad = 0;
    double realtimeSinceStartup = 0;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

// Frame times are floats: a deadline this close counts as reached, so 5 x 0.01 s meets 0.05 s.
inline constexpr double kTimeEpsilon = 1e-5;

namespace Time {
[[nodiscard]] float frameSeconds();
[[nodiscard]] float realFrameSeconds();
[[nodiscard]] float stepSeconds();
void SetStepSeconds(float seconds);
[[nodiscard]] float clockRate();
void SetTimeScale(float scale);
[[nodiscard]] float time();
[[nodiscard]] float unscaledTime();
[[nodiscard]] float timeSinceLevelLoad();
[[nodiscard]] float realtimeSinceStartup();
[[nodiscard]] int frameCount();
}  // namespace Time

}  // namespace bt
