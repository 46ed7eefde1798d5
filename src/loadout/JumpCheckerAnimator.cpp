/*
 * Looks up the renderer once in Start, then advances the vertical texture offset of its material
 * by elapsed time every frame.
 */
#include "loadout/JumpCheckerAnimator.h"

#include <algorithm>

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/MeshRenderer.h"

namespace bt {

void JumpCheckerAnimator::Start() {
    myMaterial_ = sceneObject().FindComponent<MeshRenderer>();
}

void JumpCheckerAnimator::Update() {
    MeshRenderer* renderer = myMaterial_.Get();
    // A speed of 0 stops the belt; without this test the division below would have a zero divisor.
    if (!renderer || movementSpeed == 0) return;
    Vector2 offset = renderer->material.mainTextureOffset();
    // The overshoot is dropped: 0.95 + 0.1 is clamped to 1, then becomes 0.
    float y = std::clamp(offset.y + Time::frameSeconds() / movementSpeed, 0.0f, 1.0f);
    if (y >= 1) y = 0;
    renderer->material.SetMainTextureOffset({offset.x, y});
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<JumpCheckerAnimator>("JumpCheckerAnimator")
        .Field("movementSpeed", &JumpCheckerAnimator::movementSpeed)
        .Register();
}  // namespace

}  // namespace bt
