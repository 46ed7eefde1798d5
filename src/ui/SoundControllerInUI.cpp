/*
 * Static calls reach the one registered player, making it from its prefab when there is none, and
 * the player then finds or clones an audio source for the clip. Instance ties the two halves
 * together: Awake sets it while the prefab is being instantiated, and CheckController tests it
 * again right after. When no player can be made, the sound is dropped.
 */
#include "ui/SoundControllerInUI.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/Prefabs.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

void SoundControllerInUI::PlayAudioClip(const std::string& clip) {
    if (clip.empty()) return;
    CheckController();
    if (SoundControllerInUI* player = Instance.Get()) player->Play(clip);
}

void SoundControllerInUI::CheckController() {
    if (Instance) return;
    World* world = World::TryCurrent();
    if (!world) return;
    // The copy registers itself in its Awake.
    if (!Prefabs::Instantiate(*world, kTemplateName)) return;
    if (!Instance)
        Log::Error(std::string("Prefab '") + kTemplateName + "' has no SoundControllerInUI");
}

void SoundControllerInUI::Play(const std::string& clip) {
    AudioSource* source = nullptr;
    // A reference whose source is gone gives null and is skipped, but it stays in the pool and
    // still counts in its size.
    for (const Ref<AudioSource>& pooled : SourcePool) {
        if (AudioSource* s = pooled.Get(); s && !s->isPlaying()) {
            source = s;
            break;
        }
    }
    if (!source) {
        AudioSource* original = SourceRef.Get();
        if (!original) {
            Log::Error("SoundControllerInUI on '" + sceneObject().name + "' has no SourceRef");
            return;
        }
        // The template's whole object is cloned under this one, so the copies survive scene loads
        // with it. A template on this very object would clone the player too, and the copy's Awake
        // would destroy it as a duplicate.
        SceneObject* copy = world().Instantiate(original->sceneObject(), &transform());
        source = copy ? copy->FindComponent<AudioSource>() : nullptr;
        if (!source) return;
        // Computed before the source joins the pool: the first gets 0, the second 8, the third 16.
        source->priority = 8 * static_cast<int>(SourcePool.size());
        SourcePool.emplace_back(source);
    }
    source->SetClip(clip);
    source->Play();
}

void SoundControllerInUI::Awake() {
    if (SoundControllerInUI* existing = Instance.Get(); existing && existing != this) {
        world().Destroy(&sceneObject());
        return;
    }
    Instance = this;
    world().KeepAcrossScenes(&sceneObject());
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<SoundControllerInUI>("SoundControllerInUI")
                                              .Field("SourceRef", &SoundControllerInUI::SourceRef)
                                              .Field("SourcePool", &SoundControllerInUI::SourcePool)
                                              .Method("Play", &SoundControllerInUI::Play)
                                              .Property("PoolSize", &SoundControllerInUI::PoolSize)
                                              .Register();
}  // namespace

}  // namespace bt
