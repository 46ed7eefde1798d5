#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/runtime/World.h"

namespace bt {

AudioSystem::AudioSystem(World& world)
    : world_(world), device_(std::make_unique<NullAudioDevice>()) {
    world.AddFrameEndHook([this] { Advance(world_.time().realFrameSeconds); });
}

AudioSystem::~AudioSystem() {
    // The objects are gone without their OnDisable: silence whatever they left playing.
    for (auto& ref : active_) {
        if (AudioSource* s = ref.Get()) device_->Stop(s->sourceId());
    }
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

int AudioSystem::PlayingCount() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(), [](const auto& r) {
        AudioSource* s = r.Get();
        return s && s->isPlaying();
    }));
}

void AudioSystem::Track(AudioSource& source) {
    for (const auto& r : active_) {
        if (r.Get() == &source) return;
    }
    active_.emplace_back(&source);
}

void AudioSystem::Advance(float unscaledDt) {
    // Advancing never starts sounds, so the list does not grow while it is walked.
    std::erase_if(active_, [unscaledDt](const Ref<AudioSource>& r) {
        AudioSource* s = r.Get();
        return !s || !s->Advance(unscaledDt);
    });
}

}  // namespace bt
