#pragma once
// The two rewarded boosts: auto-tap (the tap meter held at full) and income x2, each 60 s,
// bought with a rewarded advert once the fight tutorial is done. The timers are persisted and
// count down in game time while this component runs, so a boost survives a restart.

#include "platform/runtime/Component.h"
#include "platform/store/SavedValue.h"

namespace bt {

class Button;
class Image;

class RvsController : public Component {
  public:
    static constexpr float kBoostSeconds = 60;

    // --- scene-file fields
    Ref<Button> autoTapButton;
    Ref<SceneObject> autoTapButtonOverlay;  // shown while the boost runs
    Ref<Image> autoTapButtonOverlayImage;   // its fill: share of the time left
    Ref<Button> incomeX2Button;
    Ref<SceneObject> incomeX2ButtonOverlay;
    Ref<Image> incomeX2ButtonOverlayImage;

    // --- persisted: seconds left, a boost runs while above 0
    static constexpr SavedFloat kAutoTapTimer{"AutoTapTimer", 0};
    static constexpr SavedFloat kIncomeX2Timer{"IncomeX2Timer", 0};
    [[nodiscard]] static float AutoTapTimer();
    static void SetAutoTapTimer(float seconds);
    [[nodiscard]] static float IncomeX2Timer();
    static void SetIncomeX2Timer(float seconds);

    // --- controls
    void OnClickAutoTapButton();
    void OnClickIncomeX2Button();

    void Update() override;
};

}  // namespace bt
