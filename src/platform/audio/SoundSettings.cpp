/*
 * Brings volumes into range, stores them when something changed and calls whichever host callbacks
 * are set.
 */
#include "platform/audio/SoundSettings.h"

#include <algorithm>
#include <cmath>

namespace bt {

namespace {
float Volume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

void SoundSettings::Set(float music, float effects, bool haptics) {
    // Cleaned before the comparison, so 1.7 against a stored 1 is no change and onChanged stays
    // quiet.
    music = Volume(music);
    effects = Volume(effects);
    if (music == music_ && effects == effects_ && haptics == haptics_) return;
    music_ = music;
    effects_ = effects;
    haptics_ = haptics;
    if (onChanged) onChanged();
}

void SoundSettings::Done() {
    if (onDone) onDone();
}

void SoundSettings::Buzz(int milliseconds) const {
    if (haptics_ && vibrate && milliseconds > 0) vibrate(milliseconds);
}

}  // namespace bt
