/*
 * Runs two timed boosts on one pattern. A click handler shows a rewarded advert and, if it was
 * earned, sets that boost's saved timer to kBoostSeconds; Update then decides whether the buttons
 * show and can be pressed, and passes each timer to Tick, which counts it down and draws the
 * overlay. The saved timers are the only link between these steps, and they are static, so they
 * belong to no single component.
 */
#include "economy/RvsController.h"

#include <algorithm>

#include "foundation/BoardServices.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace bt {
namespace {

using Getter = float (*)();
using Setter = void (*)(float);

// Serves both boosts through their getter and setter. It writes first and reads back, so the
// overlay shows the time left after this frame.
void Tick(float dt, Getter get, Setter set, const Ref<SceneObject>& overlay,
          const Ref<Image>& fill) {
    float left = get();
    // May land slightly below 0 for one frame; the next frame writes 0.
    set(left > 0 ? left - dt : 0);
    left = get();
    if (SceneObject* o = overlay.Get()) o->SetLive(left > 0);
    // With 45 s left the fill is 45 / 60 = 0.75. The clamp covers the frame just below 0 and any
    // timer set above kBoostSeconds.
    if (Image* image = fill.Get())
        image->fillAmount = std::clamp(left / RvsController::kBoostSeconds, 0.0f, 1.0f);
}

}  // namespace

// The timers are read every frame: each read keeps where its key sits in the store.
float RvsController::AutoTapTimer() {
    // Each getter has its own lookup because it remembers the place of one key; the two must not
    // share it.
    static KeyLookup lookup;
    return kAutoTapTimer.Get(lookup);
}
void RvsController::SetAutoTapTimer(float seconds) {
    kAutoTapTimer.Set(seconds);
}
float RvsController::IncomeX2Timer() {
    static KeyLookup lookup;
    return kIncomeX2Timer.Get(lookup);
}
void RvsController::SetIncomeX2Timer(float seconds) {
    kIncomeX2Timer.Set(seconds);
}

void RvsController::OnClickAutoTapButton() {
    // The callback captures nothing and writes a static timer, so the reward does not depend on
    // this component still existing when the advert closes. The timer is set, not added to.
    BoardServices::ShowRewardedAd([](bool rewarded) {
        if (rewarded) SetAutoTapTimer(kBoostSeconds);
    });
}

void RvsController::OnClickIncomeX2Button() {
    BoardServices::ShowRewardedAd([](bool rewarded) {
        if (rewarded) SetIncomeX2Timer(kBoostSeconds);
    });
}

void RvsController::Update() {
    bool shown = BoardServices::IsRaceTutorialCompleted();
    if (Button* b = autoTapButton.Get()) b->sceneObject().SetLive(shown);
    if (Button* b = incomeX2Button.Get()) b->sceneObject().SetLive(shown);
    bool advert = BoardServices::IsRewardedAdAvailable();
    // Tested before Tick runs, so a boost that ends in this frame frees its button in the next
    // one.
    if (Button* b = autoTapButton.Get()) b->SetInteractable(advert && AutoTapTimer() <= 0);
    if (Button* b = incomeX2Button.Get()) b->SetInteractable(advert && IncomeX2Timer() <= 0);
    float dt = Time::frameSeconds();
    // Not tied to shown or advert: a running boost counts down even while its button is hidden or
    // no advert is ready.
    Tick(dt, &AutoTapTimer, &SetAutoTapTimer, autoTapButtonOverlay, autoTapButtonOverlayImage);
    Tick(dt, &IncomeX2Timer, &SetIncomeX2Timer, incomeX2ButtonOverlay, incomeX2ButtonOverlayImage);
}

namespace {
// Initialising this constant performs the registration; nothing reads it. The timers are exposed
// as properties because they live in the store, not in a field.
[[maybe_unused]] const bool kRegistered =
    Reflect<RvsController>("RvsController")
        .Field("autoTapButton", &RvsController::autoTapButton)
        .Field("autoTapButtonOverlay", &RvsController::autoTapButtonOverlay)
        .Field("autoTapButtonOverlayImage", &RvsController::autoTapButtonOverlayImage)
        .Field("incomeX2Button", &RvsController::incomeX2Button)
        .Field("incomeX2ButtonOverlay", &RvsController::incomeX2ButtonOverlay)
        .Field("incomeX2ButtonOverlayImage", &RvsController::incomeX2ButtonOverlayImage)
        .Property(
            "AutoTapTimer", [](const RvsController&) { return RvsController::AutoTapTimer(); },
            [](RvsController&, float v) { RvsController::SetAutoTapTimer(v); })
        .Property(
            "IncomeX2Timer", [](const RvsController&) { return RvsController::IncomeX2Timer(); },
            [](RvsController&, float v) { RvsController::SetIncomeX2Timer(v); })
        .Method("OnClickAutoTapButton", &RvsController::OnClickAutoTapButton)
        .Method("OnClickIncomeX2Button", &RvsController::OnClickIncomeX2Button)
        .Register();
}  // namespace

}  // namespace bt
