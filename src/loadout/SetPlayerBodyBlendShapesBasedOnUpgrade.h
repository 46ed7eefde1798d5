#pragma once
// The character's body follows the dumbbell and treadmill levels fitted: the more is fitted,
// the further body shape 0 of every mesh moves from its start pose (weight 100) toward the full
// shape (weight 0). The same progress is the player's slap power in a fight.

#include <vector>

#include "platform/runtime/Component.h"

namespace bt {

class IdleCarConfigureController;
class BlendShapeMesh;

class SetPlayerBodyBlendShapesBasedOnUpgrade : public Component {
  public:
    // --- scene-file fields
    std::vector<Ref<BlendShapeMesh>> allBody;  // meshes whose shape 0 is driven
    Ref<IdleCarConfigureController> idleCarConfigureController;
    float speed = 50;       // weight units per second
    bool setDummy = false;  // preview: on the first frame overwrite the saved levels with `dummy`
    int dummy = 0;

    // --- runtime
    float currentProgress = 0;  // 0..1

    [[nodiscard]] float TargetWeight();  // also refreshes currentProgress

    void Start() override;
    void Update() override;
};

}  // namespace bt
