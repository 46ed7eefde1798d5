/*
 * Holds the master and group volumes that sources multiply into their own, and runs registered
 * hooks at the end of each world frame or when Update is called directly. Group volumes are kept
 * in a short list searched by name, with an entry made when a volume is first set.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

#include "platform/runtime/World.h"

namespace bt {

AudioMixer::AudioMixer(World& world) {
    // The hook captures this mixer's address, so the mixer must live as long as the world runs its
    // frame-end hooks.
    world.AddFrameEndHook([this, &world] { Update(world.time().realFrameSeconds); });
}

void AudioMixer::SetGroupVolume(std::string_view group, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    for (auto& [name, v] : groups_) {
        if (name == group) {
            v = volume;
            return;
        }
    }
    groups_.emplace_back(std::string(group), volume);
}

float AudioMixer::GetGroupVolume(std::string_view group) const {
    for (const auto& [name, v] : groups_) {
        if (name == group) return v;
    }
    return 1;
}

float AudioMixer::VolumeOf(std::string_view group) const {
    float master = std::clamp(masterVolume, 0.0f, 1.0f);
    // A master of 0.5 and a group at 0.4 give 0.2.
    return group.empty() ? master : master * GetGroupVolume(group);
}

int AudioMixer::AddUpdateHook(UpdateHook hook) {
    int id = nextHookId_++;
    hooks_.emplace_back(id, std::move(hook));
    return id;
}

void AudioMixer::RemoveUpdateHook(int id) {
    std::erase_if(hooks_, [id](const auto& h) { return h.first == id; });
}

void AudioMixer::Update(float unscaledDt) {
    // A hook may add or remove hooks: run over a copy.
    auto hooks = hooks_;
    // A hook removed during this pass is still called in it, and one added waits for the next.
    for (auto& [id, hook] : hooks) {
        if (hook) hook(unscaledDt);
    }
}

}  // namespace bt
