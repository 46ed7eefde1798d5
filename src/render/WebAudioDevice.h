#pragma once
// The audio sources' sounds through the page's Web Audio: each clip becomes an audio buffer once,
// each source a buffer player with its own gain, following its volume, pitch and loop. Browsers
// hold sound back until the player first touches, clicks or types; the context starts then.
// Browser build only.

#include <memory>
#include <unordered_map>

#include "platform/audio/AudioDevice.h"

namespace bt {

class WebAudioDevice final : public AudioDevice {
  public:
    WebAudioDevice();
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    // --- AudioDevice
    void Play(int sourceId, std::shared_ptr<const AudioClip> clip,
              const AudioVoice& voice) override;
    void PlayClipOnce(int sourceId, std::shared_ptr<const AudioClip> clip,
                      const AudioVoice& voice) override;
    void Stop(int sourceId) override;
    void Pause(int sourceId, bool paused) override;
    void SetParams(int sourceId, const AudioVoice& voice) override;
    void SetVolumes(float music, float effects) override;

  private:
    int BufferOf(const std::shared_ptr<const AudioClip>& clip);  // the page's buffer number
    void Start(int sourceId, const std::shared_ptr<const AudioClip>& clip, const AudioVoice& voice,
               bool oneShot);

    // Clips stay alive while the page holds their buffers.
    std::unordered_map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, int>> buffers_;
    [[nodiscard]] float VolumeOf(const AudioVoice& voice) const;  // the player's setting
    std::unordered_map<int, bool> paused_;
    std::unordered_map<int, AudioVoice> voices_;  // each source's voice, as last set
    float music_ = 1, effects_ = 1;
};

}  // namespace bt
