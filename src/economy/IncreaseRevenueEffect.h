#pragma once
// The staged pop of the income step: a "+" and an increment label drop in, a highlight grows
// and shrinks, the labels fly into the income label, particles burst, the label pops, and only
// then the income upgrade is bought (2.6 s after the press) and the tutorial step completed
// (0.4 s later). Runs once, at the tutorial's income step.

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class Button;
class Image;
class ParticleSystem;
class Text;

class IncreaseRevenueEffect : public Component {
  public:
    static inline Ref<IncreaseRevenueEffect> Instance;  // set when the object is created

    static constexpr float kDropHeight = 10;  // the labels start this far above their place

    // --- scene-file fields
    Ref<Text> initialText;  // the income label the others fly into
    Ref<Text> plusText;     // "+"
    Ref<Text> incrementText;
    Ref<SceneObject> toScaleRect;       // the highlight
    Ref<SceneObject> imageInitialRect;  // its rest rectangle (same parent as the highlight)
    Ref<SceneObject> imageTargetRect;   // its grown rectangle
    Ref<ParticleSystem> increaseParticles;
    Ref<Button> increaseRevenueBtn;
    Ref<Image> handImage;  // the tutorial hand
    Color handImageColor{1, 1, 1, 0.4f};

    // --- operations
    void ShowEffect();
    Routine ScaleTween(Ref<SceneObject> start, Ref<SceneObject> end, Ref<SceneObject> toScale,
                       float time, float delay);

    // --- lifecycle
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void StageTwo();
    void StageThree();
    void ReleasePurchase();
    bool holdingPurchase_ = false;  // commits held from the purchase to the step's advance
};

}  // namespace bt
