/*
 * Resamples and sums the voices as floats, limits the sum and writes it back as 16-bit samples.
 * The game thread adds, changes and removes voices while Mix reads and advances them, so each
 * public operation holds mutex_ for its whole length. A voice lives in voices_ until it is
 * stopped, replaced, pushed out by a more important or equal one, or has run past its end in Mix.
 * The limiter's gain is carried between calls, so buffers must be mixed in playing order.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace bt {

// Mix divides by the frequency, so neither value may drop below 1.
VoiceMixer::VoiceMixer(int frequency, int channels)
    : frequency_(std::max(1, frequency)), channels_(std::max(1, channels)) {}

void VoiceMixer::SetVolumes(float music, float effects) {
    std::lock_guard lock(mutex_);
    music_ = std::clamp(music, 0.0f, 1.0f);
    effects_ = std::clamp(effects, 0.0f, 1.0f);
}

int VoiceMixer::VoiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

float VoiceMixer::limiterGain() const {
    std::lock_guard lock(mutex_);
    return gain_;
}

void VoiceMixer::Mix(std::int16_t* out, int frames) {
    std::lock_guard lock(mutex_);
    if (voices_.empty() && gain_ >= 1) return;  // nothing of ours to add or to let go
    const size_t values = static_cast<size_t>(std::max(0, frames)) * channels_;
    sum_.assign(values, 0.0f);
    // Sound already in the buffer joins the sum, so the limiter acts on it as well; a value of
    // 16384 becomes 0.5.
    for (size_t i = 0; i < values; ++i) sum_[i] = out[i] / 32768.0f;

    for (Voice& v : voices_) {
        // A paused voice keeps its position and still takes up one of the kMaxVoices places.
        if (v.paused || !v.clip) continue;
        const AudioClip& clip = *v.clip;
        std::int64_t length = clip.frames();
        if (length <= 0) {
            v.clip.reset();
            continue;
        }
        float gain = std::clamp(v.params.volume, 0.0f, 1.0f) *
                     (v.params.music ? music_ : effects_) * kVoiceGain / 32768.0f;
        // Clip frames to move per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output
        // moves by 0.5. A negative pitch makes the step negative.
        double step = static_cast<double>(v.params.pitch) * clip.sampleRate / frequency_;
        int in = clip.channels;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(length) || v.position < 0) {
                if (!v.params.loop) {
                    v.clip.reset();
                    break;
                }
                // fmod keeps the sign of its first argument, so a backwards loop needs the
                // correction below: with 100 frames, -0.5 stays -0.5 and then becomes 99.5.
                v.position = std::fmod(v.position, static_cast<double>(length));
                if (v.position < 0) v.position += static_cast<double>(length);
            }
            // Linear interpolation between neighbouring frames.
            auto i0 = static_cast<std::int64_t>(v.position);
            // The last frame has no right neighbour. A loop blends into its first frame to avoid a
            // click at the seam; other clips hold the last value.
            std::int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.params.loop ? 0 : i0);
            auto t = static_cast<float>(v.position - static_cast<double>(i0));
            for (int c = 0; c < channels_; ++c) {
                // A mono clip feeds each output channel from its only one; output channels beyond
                // the clip's repeat its last.
                int from = std::min(c, in - 1);
                float a = clip.samples[static_cast<size_t>(i0 * in + from)];
                float b = clip.samples[static_cast<size_t>(i1 * in + from)];
                sum_[static_cast<size_t>(f) * channels_ + c] += (a + (b - a) * t) * gain;
            }
            v.position += step;
        }
    }

    // The limiter: the gain drops at once to what keeps the loudest channel under the ceiling
    // and recovers smoothly, so loud moments duck instead of clipping.
    const float release = 1.0f - std::exp(-1.0f / (kRelease * static_cast<float>(frequency_)));
    for (int f = 0; f < frames; ++f) {
        float* frame = &sum_[static_cast<size_t>(f) * channels_];
        float peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(frame[c]));
        // A peak of 1.78 gives a gain of 0.5. One gain serves all channels of the frame, which
        // keeps the stereo balance.
        float target = peak > kCeiling ? kCeiling / peak : 1.0f;
        gain_ = target < gain_ ? target : gain_ + (target - gain_) * release;
        for (int c = 0; c < channels_; ++c) {
            // The gain never exceeds the target, so this clamp only catches rounding.
            float s = std::clamp(frame[c] * gain_, -kCeiling, kCeiling);
            out[static_cast<size_t>(f) * channels_ + c] =
                static_cast<std::int16_t>(std::lround(s * 32767.0f));
        }
    }
    // Finished voices are only marked by an empty clip above and removed here, because erasing
    // inside the loop would invalidate its iteration.
    std::erase_if(voices_, [](const Voice& v) { return !v.clip; });
}

// The caller must already hold mutex_; locking it again here would be undefined, as it is not
// recursive.
void VoiceMixer::Add(Voice voice) {
    if (voices_.size() >= kMaxVoices) {
        // The least important voice (the highest priority number) gives way, if it is less
        // important than the new one.
        auto weakest = std::max_element(
            voices_.begin(), voices_.end(),
            [](const Voice& a, const Voice& b) { return a.params.priority < b.params.priority; });
        // On a tie the new voice wins, and max_element picks the first of equals, so the oldest
        // goes. With all voices at 128, a new 128 replaces the oldest and a new 200 is dropped.
        if (weakest->params.priority < voice.params.priority) return;
        voices_.erase(weakest);
    }
    voices_.push_back(std::move(voice));
}

void VoiceMixer::Play(int sourceId, std::shared_ptr<const AudioClip> clip,
                      const AudioVoice& voice) {
    if (!clip) return;
    std::lock_guard lock(mutex_);
    // A source has at most one clip voice, so a restart replaces it, while its one-shots keep
    // sounding.
    std::erase_if(voices_, [&](const Voice& v) { return v.source == sourceId && !v.oneShot; });
    Voice v;
    v.source = sourceId;
    v.clip = std::move(clip);
    v.params = voice;
    // Starting at 0 would step below the start after one frame and end the voice at once.
    if (voice.pitch < 0) v.position = static_cast<double>(v.clip->frames()) - 1;  // backwards
    Add(std::move(v));
}

void VoiceMixer::PlayClipOnce(int sourceId, std::shared_ptr<const AudioClip> clip,
                              const AudioVoice& voice) {
    if (!clip) return;
    std::lock_guard lock(mutex_);
    Voice v;
    v.source = sourceId;
    v.oneShot = true;
    v.clip = std::move(clip);
    v.params = voice;
    v.params.loop = false;
    if (voice.pitch < 0) v.position = static_cast<double>(v.clip->frames()) - 1;
    Add(std::move(v));
}

void VoiceMixer::Stop(int sourceId) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.source == sourceId; });
}

void VoiceMixer::Pause(int sourceId, bool paused) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.source == sourceId) v.paused = paused;
    }
}

void VoiceMixer::SetParams(int sourceId, const AudioVoice& voice) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.source != sourceId) continue;
        if (v.oneShot) {
            v.params.volume = voice.volume;  // a one-shot keeps its own pitch and never loops
        } else {
            v.params = voice;
        }
    }
}

}  // namespace bt
