/*
 * Turns the fitted levels into a blend shape weight by two paths that share TargetWeight. Start
 * snaps the meshes to the weight, so a saved loadout shows at once, while Update approaches it at
 * a limited rate. The loadout is read again on every call, so a newly fitted part takes effect
 * without any notification.
 */
#include "loadout/SetPlayerBodyBlendShapesBasedOnUpgrade.h"

#include <algorithm>
#include <cmath>

#include "loadout/IdleCarConfigureController.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/BlendShapeMesh.h"

namespace bt {
namespace {
constexpr int kBodyShape = 0;
constexpr float kStartPoseWeight = 100;
}  // namespace

float SetPlayerBodyBlendShapesBasedOnUpgrade::TargetWeight() {
    const IdleCarConfigureController* loadout = idleCarConfigureController.Get();
    if (!loadout) {
        currentProgress = 0;
        return kStartPoseWeight;
    }
    int dumbBell = loadout->DumbBellsPartToIndex();
    int treadMill = loadout->TreadMillsPartToIndex();
    // Levels count from 0 and an empty slot is negative, so adding 1 makes level 0 count as one
    // step and an empty slot as none.
    float d = dumbBell >= 0 ? static_cast<float>(dumbBell + 1) : 0.0f;
    float t = treadMill >= 0 ? static_cast<float>(treadMill + 1) : 0.0f;
    float n = static_cast<float>(loadout->allTreadMills.size() + loadout->allDumbBells.size());
    // With two lists of 10, dumbbell level 4 and no treadmill, progress is (5 + 0) / 20 = 0.25 and
    // the weight 75. Empty lists give 0 instead of a division by zero.
    currentProgress = n > 0 ? std::clamp((d + t) / n, 0.0f, 1.0f) : 0.0f;
    return kStartPoseWeight * (1 - currentProgress);
}

void SetPlayerBodyBlendShapesBasedOnUpgrade::Start() {
    if (setDummy) {
        // Must come before TargetWeight below, so that the snap already uses the preview levels.
        if (IdleCarConfigureController* loadout = idleCarConfigureController.Get()) {
            loadout->SetTreadMillsPartToIndex(dummy);
            loadout->SetDumbBellsPartToIndex(dummy);
        }
    }
    float target = TargetWeight();
    for (const auto& mesh : allBody) {
        if (BlendShapeMesh* m = mesh.Get()) m->SetBlendShapeWeight(kBodyShape, target);
    }
}

void SetPlayerBodyBlendShapesBasedOnUpgrade::Update() {
    float target = TargetWeight();
    float step = speed * Time::frameSeconds();
    for (const auto& mesh : allBody) {
        BlendShapeMesh* m = mesh.Get();
        if (!m) continue;
        float current = m->GetBlendShapeWeight(kBodyShape);
        float delta = target - current;
        // Landing exactly on the target when it is within one step prevents swinging around it. At
        // speed 50 and a 0.02 s frame the step is 1, so 80 to 75 takes five frames.
        m->SetBlendShapeWeight(
            kBodyShape, std::fabs(delta) <= step ? target : current + std::copysign(step, delta));
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<SetPlayerBodyBlendShapesBasedOnUpgrade>("SetPlayerBodyBlendShapesBasedOnUpgrade")
        .Field("allBody", &SetPlayerBodyBlendShapesBasedOnUpgrade::allBody)
        .Field("idleCarConfigureController",
               &SetPlayerBodyBlendShapesBasedOnUpgrade::idleCarConfigureController)
        .Field("speed", &SetPlayerBodyBlendShapesBasedOnUpgrade::speed)
        .Field("currentProgress", &SetPlayerBodyBlendShapesBasedOnUpgrade::currentProgress)
        .Field("setDummy", &SetPlayerBodyBlendShapesBasedOnUpgrade::setDummy)
        .Field("dummy", &SetPlayerBodyBlendShapesBasedOnUpgrade::dummy)
        .Register();
}  // namespace

}  // namespace bt
