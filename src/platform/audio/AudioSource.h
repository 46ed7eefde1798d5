#pragma once
// A sound emitter on an object. `clip` names a file of assets/sounds; Play starts it from the
// beginning, and without a device to ask it counts as playing for the clip's length divided by
// the pitch (in unscaled time; a looping clip plays until stopped). Disabling the source or
// deactivating its object stops it. A copy (a template instantiated) starts silent.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/runtime/Component.h"

namespace bt {

class AudioSource : public Component {
  public:
    AudioSource();
    AudioSource(const AudioSource& other);

    // --- scene-file settings
    std::string clip;  // sound name; empty for none
    float volume = 1;  // 0..1
    float pitch = 1;
    int priority = 128;  // 0 most important .. 256 least
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;             // 0 flat .. 1 fully positional
    std::string outputAudioMixerGroup;  // mixer group name; empty sends to the master
    // The group of the music loops: their voices follow the "Music" volume, all else "Sound".
    static constexpr const char* kMusicGroup = "Music";
    static constexpr float kFullVolumeDistance = 4;  // metres a positional sound fades beyond

    // --- playback
    void Play();  // the clip from its start; nothing when it is missing or the source disabled
    void Stop();  // the clip and any one-shots
    void Pause();
    void UnPause();
    void PlayClipOnce(const std::string& clipName, float volumeScale = 1);
    void SetClip(const std::string& clipName);  // a different clip stops the current one
    [[nodiscard]] bool isPlaying() const noexcept { return playing_ && !paused_; }  // the clip
    [[nodiscard]] bool isPaused() const noexcept { return paused_; }
    [[nodiscard]] int oneShotCount() const noexcept { return static_cast<int>(oneShots_.size()); }
    [[nodiscard]] float time() const noexcept { return position_; }  // seconds into the clip
    [[nodiscard]] std::shared_ptr<const AudioClip> clipData() const noexcept {
        return playingClip_;
    }
    [[nodiscard]] int sourceId() const noexcept { return id_; }
    [[nodiscard]] AudioVoice Voice() const;  // what the device is told now

    // --- lifecycle
    void OnEnable() override;
    void OnDisable() override;

    // --- for AudioSystem: advances playback; false once nothing is left to play
    bool Advance(float unscaledDt);

  private:
    [[nodiscard]] AudioDevice* Device() const;

    int id_;
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0;
    long long startFrame_ = -1;  // sounds started during a frame first advance in the next one
    std::shared_ptr<const AudioClip> playingClip_;
    struct OneShot {
        float remaining;  // seconds of clip left
        long long startFrame;
    };
    std::vector<OneShot> oneShots_;
    AudioVoice sent_;  // last parameters given to the device
};

}  // namespace bt
