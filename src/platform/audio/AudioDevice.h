#pragma once
// Where the sources' sounds go. The world starts with a silent device; the window's mixer
// backend replaces it. Sources are named by a number that stays the same while they live.

#include <memory>

#include "platform/audio/AudioClip.h"

namespace bt {

struct AudioVoice {
    float volume = 1;  // after mute, the mixer group and the master volume
    float pitch = 1;   // playback speed; negative plays backwards
    bool loop = false;
    int priority = 128;  // 0 most important .. 256 least
    float spatialBlend = 0;
    bool music = false;  // on the "Music" volume; every other voice is on "Sound"
};

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts the source's clip from the beginning, replacing what that source played.
    virtual void Play(int sourceId, std::shared_ptr<const AudioClip> clip,
                      const AudioVoice& voice) = 0;
    // Plays a clip once on top of whatever the source plays.
    virtual void PlayClipOnce(int sourceId, std::shared_ptr<const AudioClip> clip,
                              const AudioVoice& voice) = 0;
    virtual void Stop(int sourceId) = 0;  // its clip and its one-shots
    virtual void Pause(int sourceId, bool paused) = 0;
    virtual void SetParams(int sourceId, const AudioVoice& voice) = 0;
    // The player's music and sound-effect volumes (0..1) over every voice; silent: nothing.
    virtual void SetVolumes(float /*music*/, float /*effects*/) {}
};

class NullAudioDevice final : public AudioDevice {
  public:
    void Play(int, std::shared_ptr<const AudioClip>, const AudioVoice&) override {}
    void PlayClipOnce(int, std::shared_ptr<const AudioClip>, const AudioVoice&) override {}
    void Stop(int) override {}
    void Pause(int, bool) override {}
    void SetParams(int, const AudioVoice&) override {}
};

}  // namespace bt
