/*
 * Scrolls a ring of scenery pieces and sets two particle rates from one tap intensity. Start
 * records where each piece stands, and FixedUpdate moves them all by the same distance, so their
 * spacing holds. Once the front piece reaches the limit, the list is rotated and the recorded
 * places are dealt out again by index. The recorded places therefore belong to list positions, not
 * to particular pieces.
 */
#include "loadout/EnvironmentLooping.h"

#include <algorithm>

#include "economy/ClickPerSecond.h"
#include "foundation/BoardServices.h"
#include "loadout/IdleCarConfigureController.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/visual/ParticleSystem.h"

namespace bt {
namespace {
// T is not clamped: an intensity above 1 would carry the result past b.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void EnvironmentLooping::Start() {
    // Stops at the shorter list, so the positions list needs an entry for each piece; a piece
    // without one is neither recorded nor put back.
    for (size_t i = 0; i < allEnvironmentParts.size() && i < allEnvironmentLocalPositions.size();
         ++i) {
        if (SceneObject* piece = allEnvironmentParts[i].Get())
            allEnvironmentLocalPositions[i] = piece->transform().localPosition;
    }
}

void EnvironmentLooping::FixedUpdate() {
    float e = ClickPerSecond::TapsPerSecondRangeForEnvironment;
    // Both bounds grow from 0, so there is no wind at rest; with bounds of 10 and 30, an intensity
    // of 0.5 gives 5 to 15.
    if (ParticleSystem* wind = windWaves.Get())
        wind->SetEmissionRate(Lerp(0, maxParticleSpawnWindWaves.x, e),
                              Lerp(0, maxParticleSpawnWindWaves.y, e));
    if (ParticleSystem* money = dollarParticles.Get();
        money && BoardServices::IsTutorialCompleted())
        money->SetEmissionRate(Lerp(maxParticleDollarParticles.x, maxParticleDollarParticles.y, e));

    const IdleCarConfigureController* loadout = idleCarConfigureController.Get();
    // A missing loadout counts as the tutorial and gets the slower speeds.
    bool tutorial = !loadout || loadout->DumbBellsPartToIndex() < 0;
    float speed = tutorial ? Lerp(minMovementSpeedForTutorial, maxMovementSpeedForTutorial, e)
                           : Lerp(minMovementSpeed, maxMovementSpeed, e);
    // Speed is in units per second; scaling by the step length keeps the pace the same whatever
    // the step.
    float move = Time::stepSeconds() * speed;
    for (auto& part : allEnvironmentParts) {
        if (SceneObject* piece = part.Get()) piece->transform().localPosition.z -= move;
    }

    if (allEnvironmentParts.empty()) return;
    SceneObject* first = allEnvironmentParts.front().Get();
    // Only the front piece is tested, so the list must begin with the piece that is furthest
    // along.
    if (!first || first->transform().localPosition.z > leftLimit) return;
    // With places 0, 10 and 20 for A, B and C, the new order B, C, A puts B at 0, C at 10 and A at
    // 20. Using the recorded places also drops any distance moved past the limit, so errors do not
    // add up over the loops.
    std::rotate(allEnvironmentParts.begin(), allEnvironmentParts.begin() + 1,
                allEnvironmentParts.end());
    for (size_t i = 0; i < allEnvironmentParts.size() && i < allEnvironmentLocalPositions.size();
         ++i) {
        if (SceneObject* piece = allEnvironmentParts[i].Get())
            piece->transform().localPosition = allEnvironmentLocalPositions[i];
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<EnvironmentLooping>("EnvironmentLooping")
        .Field("allEnvironmentParts", &EnvironmentLooping::allEnvironmentParts)
        .Field("allEnvironmentLocalPositions", &EnvironmentLooping::allEnvironmentLocalPositions)
        .Field("leftLimit", &EnvironmentLooping::leftLimit)
        .Field("minMovementSpeedForTutorial", &EnvironmentLooping::minMovementSpeedForTutorial)
        .Field("maxMovementSpeedForTutorial", &EnvironmentLooping::maxMovementSpeedForTutorial)
        .Field("minMovementSpeed", &EnvironmentLooping::minMovementSpeed)
        .Field("maxMovementSpeed", &EnvironmentLooping::maxMovementSpeed)
        .Field("windWaves", &EnvironmentLooping::windWaves)
        .Field("maxParticleSpawnWindWaves", &EnvironmentLooping::maxParticleSpawnWindWaves)
        .Field("dollarParticles", &EnvironmentLooping::dollarParticles)
        .Field("maxParticleDollarParticles", &EnvironmentLooping::maxParticleDollarParticles)
        .Field("idleCarConfigureController", &EnvironmentLooping::idleCarConfigureController)
        .Register();
}  // namespace

}  // namespace bt
