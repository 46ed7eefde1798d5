#pragma once
// The audio sources' sounds through SDL's audio device. The voices are mixed by the platform's
// VoiceMixer in the device's callback, so that every voice can follow its source's pitch
// (engine sounds) as well as its volume, music on the "Music" volume and everything else on
// "Sound", limited so that nothing clips. Only SDL itself is linked for sound: a sound library
// on top would cost every start its loading (and its own codecs' libraries) for nothing.
//
// When no audio device opens, Open fails with one log line and the game stays silent.

#include <SDL2/SDL_audio.h>

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceMixer.h"

namespace bt {

class MixerAudioDevice final : public AudioDevice {
  public:
    MixerAudioDevice() = default;
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    bool Open();  // false: no device (logged once)
    void SetVolumes(float music, float effects) override;
    [[nodiscard]] int VoiceCount() const;

    // --- AudioDevice
    void Play(int sourceId, std::shared_ptr<const AudioClip> clip,
              const AudioVoice& voice) override;
    void PlayClipOnce(int sourceId, std::shared_ptr<const AudioClip> clip,
                      const AudioVoice& voice) override;
    void Stop(int sourceId) override;
    void Pause(int sourceId, bool paused) override;
    void SetParams(int sourceId, const AudioVoice& voice) override;

    static constexpr int kMaxVoices = VoiceMixer::kMaxVoices;

  private:
    static void Fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    bool open_ = false;
    int channels_ = 2;
    std::unique_ptr<VoiceMixer> mixer_ = std::make_unique<VoiceMixer>();
    float music_ = 1, effects_ = 1;
};

}  // namespace bt
