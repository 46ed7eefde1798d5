/*
 * Turns the tap intensity into a blend factor and drives three things with it each frame. The
 * guide is moved first, towards a pose between two framings, and the camera then follows the
 * guide, so the camera is smoothed twice. The caption skips the guide and is placed directly
 * between its own two ends.
 */
#include "loadout/IdleCameraRotationOnTaps.h"

#include <algorithm>

#include "economy/ClickPerSecond.h"
#include "loadout/IdleCarConfigureController.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {
namespace {

// The normalised blend along the shorter way.
Quaternion Blend(Quaternion a, Quaternion b, float t) {
    // A quaternion and its negative are the same rotation; a negative dot product means the direct
    // blend would go the long way round, so b is flipped.
    if (glm::dot(a, b) < 0) b = -b;
    Quaternion q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                 a.z + (b.z - a.z) * t);
    // Mixing the components shortens the quaternion, and a rotation needs unit length.
    return glm::normalize(q);
}

}  // namespace

void IdleCameraRotationOnTaps::Update() {
    // An intensity of 0.45 gives 0.5, and anything from 0.9 up gives 1.
    float a =
        std::clamp(ClickPerSecond::TapsPerSecondRangeForEnvironment / kFullEffectAt, 0.0f, 1.0f);
    const IdleCarConfigureController* loadout = idleCarConfigureController.Get();
    bool tutorial = !loadout || loadout->DumbBellsPartToIndex() < 0;
    SceneObject* from = (tutorial ? minMovementForTutorial : minMovement).Get();
    SceneObject* to = (tutorial ? maxMovementForTutorial : maxMovement).Get();
    SceneObject* guide = dummyTransform.Get();
    if (from && to && guide) {
        Transform& g = guide->transform();
        Vector3 goal = from->transform().position() +
                       (to->transform().position() - from->transform().position()) * a;
        Quaternion turn = Blend(from->transform().rotation(), to->transform().rotation(), a);
        // The factor is used twice: it picks the goal and also sets how much of the remaining gap
        // closes this frame. At 0.5 the guide covers half the gap, and at 1 it lands on the goal
        // at once.
        g.SetPosition(g.position() + (goal - g.position()) * a);
        g.SetRotation(Blend(g.rotation(), turn, a));
    }
    if (guide) {
        Transform& camera = transform();
        // Held at 1 so that a long frame cannot throw the camera past the guide: speed 2 over 0.6
        // seconds would give 1.2.
        float k = std::clamp(speed * Time::frameSeconds(), 0.0f, 1.0f);
        Transform& g = guide->transform();
        camera.SetPosition(camera.position() + (g.position() - camera.position()) * k);
        camera.SetRotation(Blend(camera.rotation(), g.rotation(), k));
    }
    SceneObject* capFrom = minMovementCap.Get();
    SceneObject* capTo = maxMovementCap.Get();
    if (SceneObject* caption = capText.Get(); caption && capFrom && capTo) {
        Vector3 p0 = capFrom->transform().position(), p1 = capTo->transform().position();
        caption->transform().SetPosition(p0 + (p1 - p0) * a);
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<IdleCameraRotationOnTaps>("IdleCameraRotationOnTaps")
        .Field("minMovementForTutorial", &IdleCameraRotationOnTaps::minMovementForTutorial)
        .Field("maxMovementForTutorial", &IdleCameraRotationOnTaps::maxMovementForTutorial)
        .Field("minMovement", &IdleCameraRotationOnTaps::minMovement)
        .Field("maxMovement", &IdleCameraRotationOnTaps::maxMovement)
        .Field("speed", &IdleCameraRotationOnTaps::speed)
        .Field("idleCarConfigureController", &IdleCameraRotationOnTaps::idleCarConfigureController)
        .Field("dummyTransform", &IdleCameraRotationOnTaps::dummyTransform)
        .Field("minMovementCap", &IdleCameraRotationOnTaps::minMovementCap)
        .Field("maxMovementCap", &IdleCameraRotationOnTaps::maxMovementCap)
        .Field("capText", &IdleCameraRotationOnTaps::capText)
        .Register();
}  // namespace

}  // namespace bt
