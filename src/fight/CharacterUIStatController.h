#pragma once
// One fighter's health display: the number, the damage of the last hit, and two bars (a fast
// one and a trailing one).

#include "platform/runtime/Component.h"

namespace bt {

class Slider;
class Text;
class TweenAnimation;

class CharacterUIStatController : public Component {
  public:
    // --- scene-file fields
    Ref<Text> currentHealthText;
    Ref<TweenAnimation> currentHealthTextAnimation;  // restarted on each hit
    Ref<Text> damageHealthText;
    float startHealth = 0;  // set by SetHealthValue
    Ref<Slider> firstSlider;
    float firstSliderTime = 0.2f, firstSliderTimeDelay = 0;
    Ref<Slider> secondSlider;
    float secondSliderTime = 0.6f, secondSliderTimeDelay = 0.4f;

    // --- from the fighter's health
    void SetHealthValue(float currentHealth);
    void DecreaseHealth(float currentHealth, float decreaseHealth);
    Routine AnimateSlider(Slider* currentSlider, float endValue, float time, float delay);
};

}  // namespace bt
