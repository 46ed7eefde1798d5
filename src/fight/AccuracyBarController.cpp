/*
 * Turns the position of a sweeping arrow, or a random draw, into the slap's power factor.
 * StartAnimation runs Sweep, which samples the bar every frame and stores the factors;
 * StopAnimation halts it, so the last sample stands as the result. SetRandomValue writes the same
 * two factors without a sweep, and ShowDrawn places the arrow from them. Growing, shrinking and
 * showing share the transform's scale, so Grow and ShowDrawn stop its running tweens first.
 */
#include "fight/AccuracyBarController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "fight/CharacterSlapAccuracyController.h"
#include "fight/CharacterSlapController.h"
#include "fight/CharacterSlapPowerController.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace bt {

namespace {
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

// With this straight default the arrow crosses the bar at an even speed.
AccuracyBarController::AccuracyBarController()
    : animationCurve(AnimationCurve::Linear(0, 0, 1, 1)) {}

// Taken when the bar wakes, before the turn loop's first frame can shrink it.
void AccuracyBarController::Awake() {
    _localScale = transform().relativeScale;
}

float AccuracyBarController::Power() const {
    const CharacterSlapPowerController* power = characterSlapPowerController.Get();
    return power ? power->currentPower : 0;
}

// --- growing and shrinking

void AccuracyBarController::Grow(CharacterSlapController* fighter, float delay) {
    // A shrink from TurnOffMesh may still be waiting out its delay; left alone, it would shrink
    // the bar again and deactivate it during the new turn.
    StopTweens(transform());
    transform().relativeScale = Vector3(0);
    // The fighter may be gone by the time the bar has grown, so it is held by Ref; a null fighter
    // only means that no slap is allowed.
    Ref<CharacterSlapController> target(fighter);
    TweenScale(transform(), _localScale, kGrowSeconds)
        .Easing(Ease::OutBack)
        .Delay(delay)
        .WhenDone([target] {
            if (CharacterSlapController* c = target.Get()) c->allowSlap = true;
        });
}

void AccuracyBarController::ScaleUp(CharacterSlapController* aiSlapController) {
    Grow(aiSlapController, 0);
}

void AccuracyBarController::ScaleUpWithDelay(CharacterSlapController* aiSlapController) {
    Grow(aiSlapController, kGrowDelaySeconds);
}

void AccuracyBarController::TurnOffMesh() {
    Ref<SceneObject> self(&sceneObject());
    TweenScale(transform(), Vector3(0), kShrinkSeconds).Delay(kShowDamageSeconds).WhenDone([self] {
        if (SceneObject* o = self.Get()) o->SetLive(false);
    });
}

// --- sweep

void AccuracyBarController::StartAnimation() {
    sceneObject().SetLive(true);
    // Sweep never ends by itself, so an earlier one has to be stopped or two would write the same
    // factors.
    StopAllRoutines();
    StartRoutine(Sweep());
}

// Both halves feed the curve a value rising towards the middle, which makes the factors symmetric.
// With the straight curve p = 0.25 gives power 0.75, animation 0.5, arrow 0.25; p = 0.75 gives the
// same power and animation with the arrow at 0.75. The clamps absorb a p that has run slightly
// past either end.
AccuracyBarController::Sample AccuracyBarController::SampleAt(float p) const {
    float a = 0;
    float b = 0;
    if (p <= 0.5f) {
        const float e = animationCurve.Evaluate(2 * p);
        a = e / 2;
        b = e;
    } else {
        const float e = animationCurve.Evaluate(2 * (1 - p));
        a = 1 - Clamp01(e / 2);
        b = e;
    }
    Sample s{};
    s.power = 0.5f + 0.5f * Clamp01(b);
    s.animation = Clamp01((s.power - 0.5f) / 0.5f);
    s.arrow = Clamp01(a);
    return s;
}

// Needs a within 0..1, the range glm::lerp accepts for quaternions. If an end or the arrow is
// missing nothing moves, but the factors still count.
void AccuracyBarController::PlaceArrow(float a) {
    SceneObject* arrowObject = arrow.Get();
    SceneObject* left = leftPoint.Get();
    SceneObject* right = rightPoint.Get();
    if (!arrowObject || !left || !right) return;
    const Vector3 from = left->transform().position();
    const Vector3 to = right->transform().position();
    arrowObject->transform().SetPosition(from + a * (to - from));
    // A blend of two unit quaternions is shorter than unit length, so it is normalised before use
    // as a rotation.
    const Quaternion blended =
        glm::normalize(glm::lerp(left->transform().rotation(), right->transform().rotation(), a));
    arrowObject->transform().SetRotation(blended);
}

Routine AccuracyBarController::Sweep() {
    co_await WaitSeconds(kSweepStartDelay);
    SetTextValue(static_cast<int>(std::floor(Power())));
    float p = 0;
    bool forward = true;
    while (true) {
        const CharacterSlapAccuracyController* accuracy = characterSlapAccuracyController.Get();
        // Seconds for one pass from end to end, read again each frame. At 2 s and frames of 0.02 s
        // the step is 0.01, or about 100 frames a pass. A value of 0 or less jumps a whole pass
        // per frame.
        const float sweepSeconds = accuracy ? accuracy->CurrentAccuracy() : 1.0f;
        const float step = sweepSeconds > 0 ? Time::frameSeconds() / sweepSeconds : 1.0f;
        p += forward ? step : -step;
        const Sample s = SampleAt(p);
        currentTForPower = s.power;
        currentTForAnimation = s.animation;
        PlaceArrow(s.arrow);
        // The direction is set, not toggled, so a p that stays past the end for more than one
        // frame keeps heading back.
        if (p >= 1) {
            forward = false;
        } else if (p < 0) {
            forward = true;
        }
        co_await NextFrame();
    }
}

void AccuracyBarController::StopAnimation() {
    StopAllRoutines();
    // The damage is rounded down: power 87 at factor 0.75 is 65.25 and shows 65.
    SetTextValue(static_cast<int>(std::floor(Power() * currentTForPower)));
    TurnOffMesh();
}

void AccuracyBarController::SetRandomValue(CharacterSlapController* aiSlapController) {
    SetTextValue(static_cast<int>(std::floor(Power())));
    const float r = Random::Range(0.0f, 1.0f);
    // One draw in five is weak: x of 0.3 to 0.49 gives a power factor of 0.65 to 0.745. The
    // others, from 0.85 up, give 0.925 to 1.
    const float x = r < 0.2f ? Random::Range(0.3f, 0.49f) : Random::Range(0.85f, 1.0f);
    currentTForPower = 0.5f + 0.5f * x;
    currentTForAnimation = x;
    // The slap is allowed at once here, without waiting for the bar to grow.
    if (aiSlapController) aiSlapController->allowSlap = true;
}

void AccuracyBarController::ShowDrawn() {
    StopTweens(transform());
    sceneObject().SetLive(true);
    // A tween stopped halfway leaves the scale wherever it was, so the full size is put back.
    transform().relativeScale = _localScale;
    // Left of the middle by how far the draw fell short of it.
    PlaceArrow(currentTForAnimation / 2);
}

void AccuracyBarController::SetTextValue(int value) {
    if (Text* t = hitPowerText.Get()) t->SetText(std::to_string(value));
}

namespace {
using A = AccuracyBarController;
[[maybe_unused]] const bool kRegistered =
    Reflect<A>("AccuracyBarController")
        .Field("leftPoint", &A::leftPoint)
        .Field("rightPoint", &A::rightPoint)
        .Field("arrow", &A::arrow)
        .Field("characterSlapAccuracyController", &A::characterSlapAccuracyController)
        .Field("animationCurve", &A::animationCurve)
        .Field("currentTForPower", &A::currentTForPower)
        .Field("currentTForAnimation", &A::currentTForAnimation)
        .Field("_localScale", &A::_localScale)
        .Field("hitPowerText", &A::hitPowerText)
        .Field("characterSlapPowerController", &A::characterSlapPowerController)
        .Method("StartAnimation", &A::StartAnimation)
        .Method("StopAnimation", &A::StopAnimation)
        .Method("SetTextValue", &A::SetTextValue)
        .Method("TurnOffMesh", &A::TurnOffMesh)
        .Register();
}  // namespace

}  // namespace bt
