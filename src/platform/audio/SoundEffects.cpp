#include "platform/audio/SoundEffects.h"

#include <algorithm>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundSettings.h"
#include "platform/runtime/World.h"

namespace bt {

namespace {
// The actions a phone also feels, and for how long (milliseconds): a merge, a fitted part, a
// slap that lands and a knockout.
int BuzzOf(std::string_view clip) {
    if (clip == "merge") return 25;
    if (clip == "fit") return 35;
    if (clip == "slap_hit") return 40;
    if (clip == "knockout") return 150;
    return 0;
}
}  // namespace

void SoundEffects::Play(std::string_view clip, float pitch, float volume) {
    if (World* world = World::TryCurrent())
        world->Service<SoundEffects>().PlayHere(clip, pitch, volume);
}

void SoundEffects::PlayHere(std::string_view clip, float pitch, float volume) {
    if (clip.empty()) return;
    played_.push_back({std::string(clip), pitch});
    if (played_.size() > kKept) played_.pop_front();
    if (int ms = BuzzOf(clip)) {
        if (auto* settings = world_.FindService<SoundSettings>()) settings->Buzz(ms);
    }
    auto data = AudioClips::Load(clip);
    if (!data) return;
    AudioVoice voice;
    float mix = 1;
    if (auto* mixer = world_.FindService<AudioMixer>()) mix = mixer->VolumeOf("");
    voice.volume = std::clamp(volume, 0.0f, 1.0f) * mix;
    voice.pitch = pitch;
    voice.priority = 64;  // the player's own actions come before ambient sounds
    world_.Service<AudioSystem>().device().PlayClipOnce(kSourceId, std::move(data), voice);
}

int SoundEffects::CountOf(std::string_view clip) const {
    // Requests already pushed out by newer ones are not counted.
    return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                          [&](const Played& p) { return p.clip == clip; }));
}

}  // namespace bt
