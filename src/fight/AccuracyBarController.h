#pragma once
// A fighter's power bar: an arrow sweeping between the two ends; where it stands when the slap
// is released sets the slap's power factor (0.5 at either end, 1 in the middle). The
// opponent's bar never sweeps: its result is drawn at random.

#include "platform/animation/AnimationCurve.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class CharacterSlapAccuracyController;
class CharacterSlapController;
class CharacterSlapPowerController;
class Text;

class AccuracyBarController : public Component {
  public:
    static constexpr float kGrowSeconds = 0.5f;
    static constexpr float kGrowDelaySeconds = 3;
    static constexpr float kSweepStartDelay = 0.025f;
    static constexpr float kShowDamageSeconds = 3;  // before the bar shrinks away
    static constexpr float kShrinkSeconds = 0.5f;

    AccuracyBarController();

    // --- scene-file fields
    Ref<SceneObject> leftPoint, rightPoint;  // the ends; the arrow takes their pose
    Ref<SceneObject> arrow;
    Ref<CharacterSlapAccuracyController> characterSlapAccuracyController;
    AnimationCurve animationCurve;  // shapes the motion within each half; 0..1 over 0..1

    // --- results of the last sweep or draw
    float currentTForPower = 0.5f;   // 0.5..1
    float currentTForAnimation = 0;  // 0..1, how far towards the middle
    Vector3 _localScale{1, 1, 1};    // the bar's full size, taken when it wakes

    // --- scene-file fields
    Ref<Text> hitPowerText;  // hit power, then the damage of the slap
    Ref<CharacterSlapPowerController> characterSlapPowerController;

    // --- turn loop
    void ScaleUp(CharacterSlapController* aiSlapController);  // grows, then allows its slap
    void ScaleUpWithDelay(CharacterSlapController* aiSlapController);
    void StartAnimation();  // activates the bar and (re)starts the sweep
    void StopAnimation();   // freezes the factors, shows the damage, hides the bar later
    void SetRandomValue(CharacterSlapController* aiSlapController);
    void ShowDrawn();  // at full size, the arrow where the drawn result stands
    void SetTextValue(int value);
    void TurnOffMesh();

    // --- sweep maths: factors for progress p along a sweep (0 left end, 0.5 middle, 1 back)
    struct Sample {
        float power;      // currentTForPower
        float animation;  // currentTForAnimation
        float arrow;      // 0..1 from the left end
    };
    [[nodiscard]] Sample SampleAt(float p) const;

    void Awake() override;

  private:
    Routine Sweep();
    void Grow(CharacterSlapController* fighter, float delay);
    void PlaceArrow(float a);
    [[nodiscard]] float Power() const;
};

}  // namespace bt
