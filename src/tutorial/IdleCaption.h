#pragma once
// One short line that says what to do next once the player has left the screen alone for a
// while, after the tutorial: merge two equal parts, fit a better part, buy one, or go and
// fight. Any touch, click or key hides it again. Not a pointer: the tutorial's hint is its own.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"

namespace bt {

class Text;
class Button;

class IdleCaption : public Component {
  public:
    // --- scene-file fields
    Ref<SceneObject> panel;  // shown with the caption
    Ref<Text> caption;
    Ref<Button> buyButton;         // interactable when a part can be bought
    Ref<SceneObject> fightButton;  // active when a fight is open, interactable off cooldown
    float idleSeconds = 6;

    void Start() override;
    void Update() override;

    // What the caption says now; empty when there is nothing to suggest.
    [[nodiscard]] const char* NextStep() const;

    static constexpr const char* kMerge = "Drag two equal parts together to merge them";
    static constexpr const char* kFit = "Drag your best part onto the runner";
    static constexpr const char* kBuy = "Tap BUY PARTS for a new part";
    static constexpr const char* kFight = "Ready? Tap FIGHT";
    static constexpr const char* kTap = "Tap anywhere to earn faster";

  private:
    void Show(bool shown);
    float idle_ = 0;
    bool shown_ = false;
};

}  // namespace bt
