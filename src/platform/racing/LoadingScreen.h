#pragma once
// Scene loading through the loading screen: the loading scene shows for one frame, then the
// wanted scenes load; IsLoaded() reports when they all are. A scene opened directly counts as
// loaded. One per world (world.Service<LoadingScreen>()); the statics reach the current world's.

#include <string>
#include <vector>

#include "platform/racing/TrackPreset.h"

namespace bt {

class World;

class LoadingScreen {
  public:
    explicit LoadingScreen(World& world);
    ~LoadingScreen();
    LoadingScreen(const LoadingScreen&) = delete;
    LoadingScreen& operator=(const LoadingScreen&) = delete;

    // --- loading (all take effect at the end of frames, never at once)
    static void OpenScene(const std::string& name);  // in place of every loaded scene
    static void OpenSceneAdditive(const std::string& name);
    // The track scene in place of everything, then its regime's scene added.
    static void LoadTrack(const std::string& trackScene, const std::string& regimeScene);
    [[nodiscard]] static bool IsLoaded();

    [[nodiscard]] static LoadingScreen& Current();

  private:
    void Begin(std::vector<std::string> scenes, bool additiveOnly);
    void OnFrameEnd();

    World* world_;
    int hook_ = 0;
    std::vector<std::string> wanted_;  // first replaces, the rest are added (unless additiveOnly_)
    bool additiveOnly_ = false;
    int phase_ = 0;  // 0 idle, 1 loading scene shown, 2 wanted requested
    bool loaded_ = true;
};

}  // namespace bt
