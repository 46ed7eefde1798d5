#pragma once
// The world's audio: the device the sources play through and the clock of every playing
// source. Sounds run in unscaled time: pausing the game with a time scale of
// 0 does not stop them. Each frame, after the frame's objects are settled, every playing source
// advances by the unscaled frame time and its volume and pitch go to the device.

#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/runtime/Ref.h"

namespace bt {

class World;
class AudioSource;

class AudioSystem {
  public:
    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // --- the device (a silent one until the window sets its own)
    void SetDevice(std::unique_ptr<AudioDevice> device);
    [[nodiscard]] AudioDevice& device() noexcept { return *device_; }

    // --- sources
    [[nodiscard]] int PlayingCount() const;
    void Advance(float unscaledDt);  // the frame calls it; tests may too

    // --- for AudioSource
    void Track(AudioSource& source);

  private:
    World& world_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<Ref<AudioSource>> active_;  // playing or paused, or holding one-shots
};

}  // namespace bt
