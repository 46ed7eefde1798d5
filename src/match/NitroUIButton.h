#pragma once
// The nitro button of the race interface: shows the charges, is enabled only when a nitro can
// start (no nitro running, and a charge or a rewarded video), shows the video marker when only
// a video can pay, and runs the gauge while a nitro is asked for. The N key and the pad's
// right shoulder press it too.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"

namespace bt {

class BoostSystem;
class Button;
class Image;
class Text;

class NitroUIButton : public Component {
  public:
    // --- scene-file fields
    Ref<SceneObject> adImage;
    Ref<Text> availableNitro;
    Ref<BoostSystem> boostSystem;  // unset: the player's car's, once it exists
    Ref<SceneObject> BGImage;
    Ref<Image> fillImage;
    Ref<Button> myButton;
    float nitroTimer = 3;       // seconds: the gauge's whole time
    float initialTimer = 0.5f;  // seconds of filling

    static constexpr int kNitroPadButton = 5;  // right shoulder

    void OnClickApplyNos();
    Routine startNitroProgress();

    void Update() override;

  private:
    BoostSystem* Boost();
    void Grant();
};

}  // namespace bt
