#pragma once
// The mix of every playing voice into 16-bit output, shared by the audio devices (the window's
// and the browser's): each device hands its output buffer to Mix from its audio thread, the
// game thread calls the AudioDevice operations. Music voices follow the "Music" volume, all
// others "Sound".
//
// Nothing clips: every voice is attenuated by kVoiceGain, and a peak limiter after the sum
// (instant attack, kRelease seconds of release) keeps every sample at or under kCeiling of
// full scale however many voices pile up.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace bt {

class VoiceMixer final : public AudioDevice {
  public:
    VoiceMixer(int frequency = 44100, int channels = 2);

    void SetVolumes(float music, float effects) override;
    [[nodiscard]] int VoiceCount() const;
    // Adds the voices onto `out` (frames × channels values, which may already hold sound) and
    // limits the sum. Safe to call from the audio thread.
    void Mix(std::int16_t* out, int frames);
    [[nodiscard]] float limiterGain() const;  // 1: not limiting

    // --- AudioDevice
    void Play(int sourceId, std::shared_ptr<const AudioClip> clip,
              const AudioVoice& voice) override;
    void PlayClipOnce(int sourceId, std::shared_ptr<const AudioClip> clip,
                      const AudioVoice& voice) override;
    void Stop(int sourceId) override;
    void Pause(int sourceId, bool paused) override;
    void SetParams(int sourceId, const AudioVoice& voice) override;

    static constexpr int kMaxVoices = 32;  // beyond it the least important voice gives way
    static constexpr float kVoiceGain = 0.5f;
    static constexpr float kCeiling = 0.89f;  // about -1 dB of full scale
    static constexpr float kRelease = 0.15f;  // seconds for the limiter to let go

  private:
    struct Voice {
        int source = 0;
        bool oneShot = false;
        bool paused = false;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip frames
        AudioVoice params;
    };
    void Add(Voice voice);

    int frequency_, channels_;
    mutable std::mutex mutex_;  // the voices are read on the audio thread
    std::vector<Voice> voices_;
    std::vector<float> sum_;
    float music_ = 1, effects_ = 1;
    float gain_ = 1;  // the limiter's, carried from one buffer to the next
};

}  // namespace bt
