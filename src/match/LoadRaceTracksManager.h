#pragma once
// The loader scene's one job: pick the match scene for the current fight and load it.

#include <string>
#include <vector>

#include "platform/runtime/Component.h"

namespace bt {

class LoadRaceTracksManager : public Component {
  public:
    std::vector<std::string> allRaceTracksSceneNames;

    [[nodiscard]] static int RaceTrackIndex();  // the fight counter
    // max(counter - 1, 0) mod count; -1 for no scenes.
    [[nodiscard]] static int SceneIndexFor(int counter, int count);

    void OnEnable() override;
};

}  // namespace bt
