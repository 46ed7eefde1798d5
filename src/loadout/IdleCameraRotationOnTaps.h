#pragma once
// Eases the idle camera from a calm framing to a dramatic one as the scenery intensity rises
// (full effect at 90 %): a guide point moves towards the blended framing and the camera follows
// the guide at `speed`. A caption rides along its own path. Tutorial framings apply until a
// dumbbell is fitted.

#include "platform/runtime/Component.h"

namespace bt {

class IdleCarConfigureController;

class IdleCameraRotationOnTaps : public Component {
  public:
    static constexpr float kFullEffectAt = 0.9f;

    // --- scene-file fields
    Ref<SceneObject> minMovementForTutorial, maxMovementForTutorial;  // framings before a dumbbell
    Ref<SceneObject> minMovement, maxMovement;
    float speed = 2;
    Ref<IdleCarConfigureController> idleCarConfigureController;
    Ref<SceneObject> dummyTransform;  // the guide the camera follows
    Ref<SceneObject> minMovementCap, maxMovementCap;
    Ref<SceneObject> capText;

    void Update() override;
};

}  // namespace bt
