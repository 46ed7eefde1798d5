#pragma once
// The opening screen of the car race: "press any key" (or "touch the screen" on a phone); the
// first key or touch plays a click and loads the menu scene, once.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class AttentionUI : public Component {
  public:
    // --- scene-file fields
    std::string ClickClip;  // sound name
    std::string NextSceneName = "MainMenuScene";
    Ref<SceneObject> PCTextObject;      // the desktop prompt
    Ref<SceneObject> MobileTextObject;  // the phone prompt

    void Awake() override;
    void Update() override;
};

}  // namespace bt
