/*
 * Turns health changes into text and bar movement. SetHealthValue must come first, since it stores
 * the full amount that DecreaseHealth divides by. A hit then starts one routine per bar, and the
 * two run side by side over the following frames, each with its own delay and length.
 */
#include "fight/CharacterUIStatController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bt {

namespace {
std::string Whole(float v) {
    return std::to_string(static_cast<long long>(std::floor(v)));
}
}  // namespace

void CharacterUIStatController::SetHealthValue(float currentHealth) {
    startHealth = currentHealth;
    if (Text* t = currentHealthText.Get()) t->SetText(Whole(currentHealth));
}

void CharacterUIStatController::DecreaseHealth(float currentHealth, float decreaseHealth) {
    if (Text* t = currentHealthText.Get()) t->SetText(Whole(currentHealth));
    if (Text* t = damageHealthText.Get()) {
        t->SetText("-" + Whole(decreaseHealth));
        t->sceneObject().SetLive(true);
    }
    if (TweenAnimation* punch = currentHealthTextAnimation.Get()) punch->Restart();
    // The health passed in is what is left after the hit: 150 of 200 gives 0.75. A startHealth of
    // 0 gives an empty bar instead of a division by zero.
    const float target = startHealth == 0 ? 0 : std::clamp(currentHealth / startHealth, 0.0f, 1.0f);
    StartRoutine(AnimateSlider(firstSlider.Get(), target, firstSliderTime, firstSliderTimeDelay));
    StartRoutine(
        AnimateSlider(secondSlider.Get(), target, secondSliderTime, secondSliderTimeDelay));
}

Routine CharacterUIStatController::AnimateSlider(Slider* currentSlider, float endValue, float time,
                                                 float delay) {
    // The Ref lets the routine notice, after the delay and after each frame, that the slider is
    // gone; a raw pointer kept across the waits could dangle.
    Ref<Slider> slider(currentSlider);
    co_await WaitSeconds(delay);
    if (!slider) co_return;
    const float start = slider->value;
    float p = 0;
    while (p <= 1) {
        // A length of 0 jumps past the end in one step. Otherwise the clamp below catches the
        // overshoot: from 1 to 0.5 in 0.2 s with frames of 0.1 s, the bar shows 0.75, 0.5, 0.5.
        p += time > 0 ? Time::frameSeconds() / time : 2.0f;
        Slider* s = slider.Get();
        if (!s) co_return;
        s->value = start + (endValue - start) * std::clamp(p, 0.0f, 1.0f);
        co_await NextFrame();
    }
}

namespace {
using C = CharacterUIStatController;
[[maybe_unused]] const bool kRegistered =
    Reflect<C>("CharacterUIStatController")
        .Field("currentHealthText", &C::currentHealthText)
        .Field("currentHealthTextAnimation", &C::currentHealthTextAnimation)
        .Field("damageHealthText", &C::damageHealthText)
        .Field("startHealth", &C::startHealth)
        .Field("firstSlider", &C::firstSlider)
        .Field("firstSliderTime", &C::firstSliderTime)
        .Field("firstSliderTimeDelay", &C::firstSliderTimeDelay)
        .Field("secondSlider", &C::secondSlider)
        .Field("secondSliderTime", &C::secondSliderTime)
        .Field("secondSliderTimeDelay", &C::secondSliderTimeDelay)
        .Method("SetHealthValue", &C::SetHealthValue)
        .Register();
}  // namespace

}  // namespace bt
