#pragma once
// Loads the next scene by name: the fight scene from the merge scene, the merge scene (or the
// same match again) from a match.

#include <string>

#include "platform/runtime/Component.h"

namespace bt {

class LevelManager : public Component {
  public:
    // --- scene-file fields
    std::string sceneName;  // what ReloadScene loads; a retry points it at the match itself
    bool call = false;      // started without the boot scene's services: go to sceneName at once

    // --- loading
    void ReloadScene();  // in place of the current scene, at the end of the frame

    void Start() override;
};

}  // namespace bt
