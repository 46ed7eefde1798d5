/*
 * Runs the clock behind a fading wobble and turns it into a rotation on request. StartJiggle
 * rewinds the clock, Update advances it each frame, and WobbleOffset computes the swing from the
 * elapsed time alone.
 */
#include "platform/visual/JiggleBone.h"

#include <cmath>

#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

void JiggleBone::SetRestingRotation() {
    restingRotation = transform().localRotation;
    resting = true;
}

void JiggleBone::StartJiggle() {
    // Restarting in mid-wobble keeps the rest already taken.
    if (!resting) SetRestingRotation();
    jiggling = true;
    time_ = 0;
}

void JiggleBone::StopJiggle() {
    jiggling = false;
    time_ = 0;
}

Quaternion JiggleBone::WobbleOffset() const {
    // The duration test also keeps the division below away from zero.
    if (!jiggling || duration <= 0) return Quaternion{1, 0, 0, 0};
    // Squaring the fade makes the swing die quickly: halfway through, an amplitude of 12 leaves at
    // most 12 * 0.25 = 3 degrees.
    float fade = 1 - time_ / duration;
    float phase = 2 * 3.14159265f * frequency * time_;
    float angle = amplitude * fade * fade * std::sin(phase);
    // Swing about x and z a quarter turn apart, so the part rocks rather than nods.
    float side = amplitude * fade * fade * std::cos(phase) * 0.5f;
    return QuaternionFromEuler({angle, 0, side});
}

void JiggleBone::Update() {
    if (!jiggling) return;
    time_ += Time::frameSeconds();
    // Past the duration the squared fade would grow again, so the wobble ends here.
    if (time_ >= duration) StopJiggle();
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<JiggleBone>("JiggleBone")
        .Field("duration", &JiggleBone::duration)
        .Field("amplitude", &JiggleBone::amplitude)
        .Field("frequency", &JiggleBone::frequency)
        .Property("resting", [](const JiggleBone& j) { return j.resting; })
        .Property("jiggling", [](const JiggleBone& j) { return j.jiggling; })
        .Method("SetRestingRotation", &JiggleBone::SetRestingRotation)
        .Method("StartJiggle", &JiggleBone::StartJiggle)
        .Method("StopJiggle", &JiggleBone::StopJiggle)
        .Register();
}  // namespace

}  // namespace bt
