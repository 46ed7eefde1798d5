/*
 * Changes scenes in two phases, stepped by a hook at the end of the frame. Begin notes the wanted
 * scenes and requests the loading scene; when no load is pending, OnFrameEnd requests the wanted
 * ones, and when those have settled it sets loaded_ again. Additive opens skip the loading scene
 * and start in the second phase.
 */
#include "platform/racing/LoadingScreen.h"

#include "platform/racing/Settings.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

LoadingScreen::LoadingScreen(World& world) : world_(&world) {
    // The hook captures this, so the object must stay at its address for as long as the world runs
    // its hooks.
    hook_ = world.AddFrameEndHook([this] { OnFrameEnd(); });
}

LoadingScreen::~LoadingScreen() = default;  // the world drops its hooks with itself

LoadingScreen& LoadingScreen::Current() {
    return World::Current().Service<LoadingScreen>();
}

void LoadingScreen::OpenScene(const std::string& name) {
    Current().Begin({name}, false);
}

void LoadingScreen::OpenSceneAdditive(const std::string& name) {
    Current().Begin({name}, true);
}

void LoadingScreen::LoadTrack(const std::string& trackScene, const std::string& regimeScene) {
    std::vector<std::string> scenes{trackScene};
    if (!regimeScene.empty()) scenes.push_back(regimeScene);
    Current().Begin(std::move(scenes), false);
}

bool LoadingScreen::IsLoaded() {
    World* w = World::TryCurrent();
    // Without a world or a loading screen nothing was requested through here, which counts as
    // loaded.
    if (!w) return true;
    LoadingScreen* s = w->FindService<LoadingScreen>();
    return !s || s->loaded_;
}

void LoadingScreen::Begin(std::vector<std::string> scenes, bool additiveOnly) {
    // A call during a running load replaces the list and starts the phases over.
    wanted_ = std::move(scenes);
    additiveOnly_ = additiveOnly;
    loaded_ = false;
    if (additiveOnly) {
        for (const auto& name : wanted_) world_->OpenScene(name, true);
        phase_ = 2;
        return;
    }
    // Show the loading scene first; the wanted scenes follow one frame later.
    world_->OpenScene(Settings::Instance().GetResourcesSettings().LoadingScreenScene);
    phase_ = 1;
}

void LoadingScreen::OnFrameEnd() {
    if (phase_ == 1) {
        if (world_->HasPendingSceneLoad()) return;
        for (size_t i = 0; i < wanted_.size(); ++i) world_->OpenScene(wanted_[i], i > 0);
        phase_ = 2;
        return;
    }
    if (phase_ == 2) {
        if (world_->HasPendingSceneLoad()) return;
        for (const auto& name : wanted_) {
            // A failed scene is only logged, and only the first one found; loaded_ still turns
            // true, so waiting callers are not held up forever.
            if (!world_->IsSceneLoaded(name)) {
                Log::Error("loading screen: scene '" + name +
                           "' did not load: " + world_->lastSceneError());
                break;
            }
        }
        phase_ = 0;
        loaded_ = true;
    }
}

}  // namespace bt
