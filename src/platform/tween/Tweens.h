#pragma once
// Making tweens: one call per animated property. Each returns a Tween handle
// with the default ease (out-quad), no delay and one pass; the start value is read when the
// tween starts (after its delay). A tween belongs to the object it animates (or the owner
// given) and dies silently with it.

#include <functional>

#include "platform/runtime/Math.h"
#include "platform/tween/Tween.h"

namespace bt {

class Component;
class SceneObject;
class Transform;
class World;

// Who a tween belongs to: an object, a component, or a transform's object.
struct TweenOwner {
    TweenOwner(SceneObject& object);         // NOLINT: implicit on purpose
    TweenOwner(const Component& component);  // NOLINT
    TweenOwner(Transform& transform);        // NOLINT
    World* world;
    const Alive* alive;
};

enum class TurnMode {
    Fast,            // the shortest way to the given rotation (never more than 180°)
    FastBeyond360,   // Euler angles from the current ones to the given ones, any amount
    AddOnWorldAxes,  // adds the given Euler angles about the world axes
    AddOnOwnAxes,    // adds the given Euler angles about the object's own axes
};

// --- transforms: position
Tween TweenMove(Transform& t, Vector3 to, float duration);
Tween TweenMoveX(Transform& t, float to, float duration);
Tween TweenMoveY(Transform& t, float to, float duration);
Tween TweenMoveZ(Transform& t, float to, float duration);
Tween TweenLocalMove(Transform& t, Vector3 to, float duration);
Tween TweenLocalMoveX(Transform& t, float to, float duration);
Tween TweenLocalMoveY(Transform& t, float to, float duration);
Tween TweenLocalMoveZ(Transform& t, float to, float duration);

// --- transforms: rotation (Euler degrees) and scale
Tween TweenRotate(Transform& t, Vector3 euler, float duration, TurnMode mode = TurnMode::Fast);
Tween TweenLocalRotate(Transform& t, Vector3 euler, float duration, TurnMode mode = TurnMode::Fast);
Tween TweenRotateQuaternion(Transform& t, Quaternion to, float duration);
Tween TweenScale(Transform& t, Vector3 to, float duration);
Tween TweenScale(Transform& t, float to, float duration);

// --- punches: out towards start + punch and back, swinging `vibrato` times, ending exactly on
//     the start value; elasticity 0..1 scales the swings past the start (linear ease)
Tween TweenPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1);
Tween TweenPunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);
Tween TweenPunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                         float elasticity = 1);

// --- any value reached through a getter and a setter (widget and material colours, sliders)
Tween TweenColor(TweenOwner owner, std::function<Color()> get, std::function<void(Color)> set,
                 Color to, float duration);
Tween TweenFade(TweenOwner owner, std::function<Color()> get, std::function<void(Color)> set,
                float alpha, float duration);
Tween TweenValue(TweenOwner owner, std::function<float()> get, std::function<void(float)> set,
                 float to, float duration);
Tween TweenValue(TweenOwner owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                 Vector2 to, float duration);
Tween TweenValue(TweenOwner owner, std::function<Vector3()> get, std::function<void(Vector3)> set,
                 Vector3 to, float duration);

// --- virtual tweens: a float from a to b handed to a callback; a call after a delay
Tween TweenFloat(TweenOwner owner, float from, float to, float duration,
                 std::function<void(float)> onValue);
Tween DelayedCall(TweenOwner owner, float delay, std::function<void()> callback);

// --- bulk control: the tweens that belong to an owner; returns how many were killed
int StopTweens(TweenOwner owner, bool complete = false);

}  // namespace bt
