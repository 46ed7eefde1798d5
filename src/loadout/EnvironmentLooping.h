#pragma once
// The idle scene's scrolling scenery: pieces slide along their local depth at a speed set by
// the scenery intensity of the tap meter; when the first piece passes `leftLimit` it goes to
// the back and every piece takes the starting place of its new index, so the scenery loops.
// Also sets the wind and money particle rates. Slower tutorial speeds apply until a dumbbell
// is fitted.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class IdleCarConfigureController;
class ParticleSystem;

class EnvironmentLooping : public Component {
  public:
    // --- scene-file fields
    std::vector<Ref<SceneObject>> allEnvironmentParts;  // scroll order; reordered at run time
    std::vector<Vector3> allEnvironmentLocalPositions;  // one per piece; filled on the first frame
    float leftLimit = -20;
    float minMovementSpeedForTutorial = 1, maxMovementSpeedForTutorial = 4;
    float minMovementSpeed = 2, maxMovementSpeed = 8;
    Ref<ParticleSystem> windWaves;
    Vector2 maxParticleSpawnWindWaves{10, 30};  // wind emission bounds at full intensity
    Ref<ParticleSystem> dollarParticles;
    Vector2 maxParticleDollarParticles{0, 20};  // money emission at intensity 0 (x) and 1 (y)
    Ref<IdleCarConfigureController> idleCarConfigureController;

    // --- lifecycle
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace bt
