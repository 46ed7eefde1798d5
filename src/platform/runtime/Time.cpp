/*
 * Reads and writes the TimeState of the current World, fetched afresh on each call; the double
 * clocks are narrowed to float and the frame count to int on the way out.
 */
#include "platform/runtime/Time.h"

#include "platform/runtime/World.h"

namespace bt::Time {
namespace {
TimeState& T() {
    return World::Current().time();
}
}  // namespace

float deltaTime() {
    return T().deltaTime;
}
float unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float fixedDeltaTime() {
    return T().fixedDeltaTime;
}
void SetFixedDeltaTime(float seconds) {
    T().fixedDeltaTime = seconds;
}
float timeScale() {
    return T().timeScale;
}
void SetTimeScale(float scale) {
    // A negative scale is stored as 0, so -1 stops game time instead of reversing it.
    T().timeScale = scale < 0 ? 0 : scale;
}
float time() {
    return static_cast<float>(T().time);
}
float unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float timeSinceLevelLoad() {
    return static_cast<float>(T().timeSinceLevelLoad);
}
float realtimeSinceStartup() {
    return static_cast<float>(T().realtimeSinceStartup);
}
int frameCount() {
    return static_cast<int>(T().frameCount);
}

}  // namespace bt::Time
