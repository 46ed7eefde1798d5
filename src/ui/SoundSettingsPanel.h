#pragma once
// The sound settings in the game's own interface: a note button in the corner opens a small
// window with the music and sound-effect volumes and, on a phone, the vibration switch. The
// sliders write the world's SoundSettings as they move (the host turns the volumes at once)
// and closing the window tells the host to store them. While open the window takes every
// press; pressing beside it closes it too.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Slider;
class Toggle;

class SoundSettingsPanel : public Component {
  public:
    // --- scene-file fields
    Ref<SceneObject> panel;  // the window, shown while open
    Ref<Slider> musicSlider;
    Ref<Slider> effectsSlider;
    Ref<Toggle> hapticsToggle;  // its object shows on phones only

    // --- bound to the buttons in the scene file
    void OnClickOpen();
    void OnClickDone();
    [[nodiscard]] bool IsOpen() const;

    void Awake() override;
    void Update() override;

  private:
    void ShowSettings();  // the sliders and the switch from the stored settings
};

}  // namespace bt
