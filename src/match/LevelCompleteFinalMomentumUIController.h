#pragma once
// The win window: a needle swings over the multiplier ranges; a video claim freezes it and
// pays the base win reward times the multiplier under it.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace bt {

class Button;
class RateUsController;

class LevelCompleteFinalMomentumUIController : public Component {
  public:
    static constexpr float kStartAngle = 75;  // degrees about the view axis

    // --- scene-file fields
    Ref<Button> claimButton;              // the video claim
    std::vector<Vector2> ranges;          // [x, y] within 0..1, together covering 0..1
    std::vector<float> xMultiplierValue;  // one per range
    Ref<SceneObject> niddle;

    // --- state
    float multiplierValue = 1;  // under the needle
    float currentValue = 0.5f;  // 0 at `left`, 1 at `right`

    // --- scene-file fields
    float movementSpeed = 1;  // seconds from one end to the other

    // --- state
    bool moveLeft = false;
    bool stop = false;

    // --- scene-file fields
    Ref<RateUsController> rateUsController;
    Ref<SceneObject> left, right;  // the needle's orientation at 0 and at 1

    // The base win reward: the stored part price times 3.5.
    [[nodiscard]] static double InitialPriceBuyPart();
    // The multiplier of the first range holding v; `fallback` when none does.
    [[nodiscard]] float MultiplierAt(float v, float fallback) const;

    void OnEnable() override;
    void Start() override;
    void Update() override;
};

}  // namespace bt
