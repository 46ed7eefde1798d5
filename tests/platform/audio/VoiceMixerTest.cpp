// The shared mix: music and sound volumes, attenuated voices and the limiter that keeps every
// sample under full scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/VoiceMixer.h"

namespace bt {
namespace {

// A clip at full scale: a square wave, the loudest a clip can be.
std::shared_ptr<const AudioClip> Loud(float seconds, float hz = 220, int rate = 22050) {
    // The clip's rate is separate from the mixer's: the 44100 Hz test plays these 22050 Hz clips,
    // so it covers rate conversion too.
    auto clip = std::make_shared<AudioClip>();
    clip->name = "loud";
    clip->sampleRate = rate;
    const int n = static_cast<int>(seconds * rate);
    // The fraction of the current cycle picks the sign: the first half is 32767, the second
    // -32768. At 220 Hz and 22050 samples a second, a cycle is about 100 samples.
    for (int i = 0; i < n; ++i)
        clip->samples.push_back(std::fmod(i * hz / rate, 1.0f) < 0.5f ? 32767 : -32768);
    return clip;
}

// Measured on absolute sample values; atFullScale counts those of 32767 or more, so both extremes
// of the square wave qualify.
struct Mixed {
    int peak = 0;
    long long atFullScale = 0;
    double rms = 0;
};

// Mixes whole blocks of 1024 frames and drops the remainder: 44100 frames become 43 blocks, and
// fewer than 1024 mix nothing. The mixer keeps its voices and limiter gain between calls, so a
// second call carries on where the first ended.
Mixed MixFor(VoiceMixer& mixer, int frames, int channels = 2) {
    std::vector<std::int16_t> out(static_cast<size_t>(frames) * channels, 0);
    Mixed m;
    double sum = 0;
    for (int block = 0; block < frames / 1024; ++block) {
        std::fill(out.begin(), out.end(), 0);
        mixer.Mix(out.data(), 1024);
        for (size_t i = 0; i < 1024u * channels; ++i) {
            int v = std::abs(static_cast<int>(out[i]));
            m.peak = std::max(m.peak, v);
            if (v >= 32767) ++m.atFullScale;
            sum += static_cast<double>(v) * v;
        }
    }
    m.rms = std::sqrt(sum / std::max(1, frames * channels));
    return m;
}

TEST(VoiceMixerTest, ManyFullScaleVoicesNeverReachFullScale) {
    VoiceMixer mixer(44100, 2);
    AudioVoice engine;
    engine.loop = true;
    // Four loops on ids of their own, then six one-shots sharing id 9, which must stack instead of
    // replacing one another.
    for (int car = 0; car < 4; ++car) mixer.Play(car + 1, Loud(1, 110 + 30.0f * car), engine);
    for (int shot = 0; shot < 6; ++shot) mixer.PlayClipOnce(9, Loud(0.5f, 500), AudioVoice{});
    Mixed m = MixFor(mixer, 44100);
    EXPECT_EQ(m.atFullScale, 0);
    EXPECT_LE(m.peak, static_cast<int>(VoiceMixer::kCeiling * 32767) + 1);
    EXPECT_GT(m.rms, 3000) << "limited, not silenced";
    EXPECT_LT(mixer.limiterGain(), 1.0f);
}

TEST(VoiceMixerTest, OneVoiceIsAttenuatedButPlainlyHeard) {
    VoiceMixer mixer(22050, 1);
    mixer.PlayClipOnce(1, Loud(0.2f), AudioVoice{});
    // 8192 frames at 22050 Hz is about 0.37 s, longer than the 0.2 s clip, so the voice has time
    // to end.
    Mixed m = MixFor(mixer, 8192, 1);
    EXPECT_NEAR(m.peak, 32767 * VoiceMixer::kVoiceGain, 200);
    EXPECT_EQ(mixer.VoiceCount(), 0) << "the one-shot ended and left";
}

TEST(VoiceMixerTest, MusicFollowsTheMusicVolumeAndEffectsTheSoundVolume) {
    VoiceMixer mixer(22050, 1);
    AudioVoice music;
    music.loop = true;
    music.music = true;
    AudioVoice engine;  // a loop too, but an effect
    engine.loop = true;
    mixer.Play(1, Loud(1), music);
    mixer.SetVolumes(0, 1);
    EXPECT_EQ(MixFor(mixer, 8192, 1).peak, 0) << "music at 0 is silent";
    mixer.SetVolumes(0.5f, 1);
    EXPECT_NEAR(MixFor(mixer, 8192, 1).peak, 32767 * 0.5f * VoiceMixer::kVoiceGain, 200);
    // The music has to go first, or its voice would add to the peak measured for the engine.
    mixer.Stop(1);
    mixer.Play(2, Loud(1), engine);
    mixer.SetVolumes(0, 1);
    EXPECT_GT(MixFor(mixer, 8192, 1).peak, 10000) << "the engines are not on the Music volume";
    mixer.SetVolumes(1, 0);
    EXPECT_EQ(MixFor(mixer, 8192, 1).peak, 0);
}

TEST(VoiceMixerTest, ALoudMomentRecoversAfterItPasses) {
    VoiceMixer mixer(22050, 1);
    for (int i = 0; i < 8; ++i) mixer.PlayClipOnce(1, Loud(0.1f), AudioVoice{});
    // Each clip is 2205 samples long, so after 2048 frames all eight voices are still sounding
    // when the gain is read. The next call mixes their last 157 samples and then silence.
    MixFor(mixer, 2048, 1);
    EXPECT_LT(mixer.limiterGain(), 0.5f);
    MixFor(mixer, 22050, 1);  // a second of silence
    EXPECT_GT(mixer.limiterGain(), 0.99f);
}

}  // namespace
}  // namespace bt
