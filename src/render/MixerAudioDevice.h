#pragma once
// The audio sources' sounds through SDL2_mixer's output. SDL_mixer opens and feeds the device;
// the voices are mixed here, in its post-mix hook, so that every voice can follow its source's
// pitch (engine sounds) as well as its volume. Looping voices count as music, the rest as sound
// effects, each scaled by its own volume from the settings window.
//
// When no audio device opens, Open fails with one log line and the game stays silent.

#include <SDL2/SDL_mixer.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace bt {

class MixerAudioDevice final : public AudioDevice {
  public:
    MixerAudioDevice() = default;
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    bool Open();  // false: no device (logged once)
    void SetVolumes(float music, float effects);
    [[nodiscard]] int VoiceCount() const;

    // --- AudioDevice
    void Play(int sourceId, std::shared_ptr<const AudioClip> clip,
              const AudioVoice& voice) override;
    void PlayOneShot(int sourceId, std::shared_ptr<const AudioClip> clip,
                     const AudioVoice& voice) override;
    void Stop(int sourceId) override;
    void Pause(int sourceId, bool paused) override;
    void SetParams(int sourceId, const AudioVoice& voice) override;

    static constexpr int kMaxVoices = 32;  // beyond it the least important voice gives way

  private:
    struct Voice {
        int source = 0;
        bool oneShot = false;
        bool paused = false;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in clip frames
        AudioVoice params;
    };
    static void MixHook(void* self, Uint8* stream, int bytes);
    void Mix(Sint16* out, int frames);
    void Add(Voice voice);

    bool open_ = false;
    int frequency_ = 44100, channels_ = 2;
    mutable std::mutex mutex_;  // the voices are read on the audio thread
    std::vector<Voice> voices_;
    std::vector<int> accumulator_;
    float music_ = 1, effects_ = 1;
};

}  // namespace bt
