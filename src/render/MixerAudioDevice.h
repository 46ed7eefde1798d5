#pragma once
// The audio sources' sounds through SDL2_mixer. Clips are converted once to the device's
// format and shared; each source holds one mixer channel for its clip and takes free channels
// for its one-shots. Looping voices count as music, the rest as sound effects, each with its
// own volume from the settings window.
//
// When no audio device opens, Open fails with one log line and the game stays silent.

#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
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

    // --- AudioDevice
    void Play(int sourceId, std::shared_ptr<const AudioClip> clip, const AudioVoice& voice) override;
    void PlayOneShot(int sourceId, std::shared_ptr<const AudioClip> clip, const AudioVoice& voice) override;
    void Stop(int sourceId) override;
    void Pause(int sourceId, bool paused) override;
    void SetParams(int sourceId, const AudioVoice& voice) override;

private:
    struct Voice {
        int channel = -1;
        AudioVoice params;
    };
    Mix_Chunk* Chunk(const std::shared_ptr<const AudioClip>& clip);
    int FreeChannel(int priority);
    void Apply(const Voice& voice);
    void ForgetChannel(int channel);

    bool open_ = false;
    int frequency_ = 44100, channels_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
    float music_ = 1, effects_ = 1;
    std::map<const AudioClip*, std::pair<std::weak_ptr<const AudioClip>, Mix_Chunk*>> chunks_;
    std::map<int, Voice> sources_;                  // each source's own clip
    std::multimap<int, Voice> oneShots_;            // by source
    std::vector<int> channelOwner_;                 // source of each mixer channel, or 0
};

}  // namespace bt
