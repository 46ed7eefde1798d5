#pragma once
// The game-wide player of interface sounds: one object that survives scene loads, with a pool
// of audio sources cloned from SourceRef. A sound takes the first idle source; when all are
// busy a new one joins the pool, so overlapping sounds each play to their end. Made on demand
// from the prefab kTemplateName (assets/prefabs) the first time a sound is asked for.

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class AudioSource;

class SoundControllerInUI : public Component {
  public:
    static constexpr const char* kTemplateName = "SoundControllerInUI";
    static inline Ref<SoundControllerInUI> Instance;

    // --- scene-file fields
    Ref<AudioSource> SourceRef;  // template of every pooled source; keep it on a child object

    // --- state
    std::vector<Ref<AudioSource>> SourcePool;  // the sources made so far; only grows

    // --- playing
    static void PlayAudioClip(const std::string& clip);  // empty: nothing
    static void CheckController();  // makes the player from its prefab when there is none
    void Play(const std::string& clip);
    [[nodiscard]] int PoolSize() const noexcept { return static_cast<int>(SourcePool.size()); }

    void Awake() override;
};

}  // namespace bt
