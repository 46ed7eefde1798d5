/*
 * Gives gameplay short access to the clocks of the current world; each call looks that world up
 * again, so nothing is cached when it changes.
 */
#include "platform/runtime/Time.h"

#include "platform/runtime/World.h"

namespace bt::Time {
namespace {
TimeState& T() {
    return World::Current().time();
}
}  // namespace

float frameSeconds() {
    return T().frameSeconds;
}
float realFrameSeconds() {
    return T().realFrameSeconds;
}
float stepSeconds() {
    return T().stepSeconds;
}
void SetStepSeconds(float seconds) {
    T().stepSeconds = seconds;
}
float clockRate() {
    return T().clockRate;
}
void SetTimeScale(float scale) {
    // A negative scale becomes 0, so game time can stop but not run backwards.
    T().clockRate = scale < 0 ? 0 : scale;
}
float time() {
    // Kept as a double; narrowed only for the caller.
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
