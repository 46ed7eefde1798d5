#pragma once
// The race settings window's choices: the on-screen control scheme (arrows, steering wheel, and
// tilt where the device has a tilt sensor) and the shadow quality (off, low, high). A choice is
// stored and applied at once; the chosen button of each row is painted in `ChosenColor`.
// Opening the window (and every race scene, which carries one) applies the frame-rate target.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Button;

class RaceSettingsUI : public Component {
  public:
    RaceSettingsUI() = default;
    RaceSettingsUI(const RaceSettingsUI& other) = default;

    // --- scene-file fields: one button per choice, in the order of the kit's enumerations
    std::vector<Ref<Button>> ControlTypeButtons;    // Arrows, SteerWheel, Accelerometr
    std::vector<Ref<Button>> ShadowQualityButtons;  // Off, Low, High
    Color ChosenColor{0.16f, 0.62f, 0.3f, 1};
    Color NormalColor{0.22f, 0.26f, 0.34f, 1};

    // --- button handlers (bound in the scene file)
    void OnClickControlType(int type);
    void OnClickShadowQuality(int quality);

    void Awake() override;
    void OnEnable() override;

  private:
    void Refresh();
};

}  // namespace bt
