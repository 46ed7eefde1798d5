/*
 * Shows two rows of option buttons, in which a button's index in its list is the enum value it
 * stands for. A click is range-checked, stored in GameOptions, and followed by Refresh, which
 * reads the options back and recolours both rows. The panel keeps no copy of the choices, so
 * enabling it also picks up changes made elsewhere.
 */
#include "racekit/RaceSettingsUI.h"

#include "platform/racing/GameOptions.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace bt {

namespace {
// Serves both as the index of the tilt button and as the highest scheme OnClickControlType
// accepts, so a scheme added after it in the enum would be refused until that bound is changed.
constexpr int kAccelerometr = static_cast<int>(ControlType::Accelerometr);

// An empty entry or a button without an Image is skipped but still counts as an index, so the rest
// stay in step with the enum. If chosen lies outside the row, the buttons present get the off
// colour.
void Paint(const std::vector<Ref<Button>>& row, int chosen, Color on, Color off) {
    for (size_t i = 0; i < row.size(); ++i) {
        Button* b = row[i].Get();
        if (!b) continue;
        if (Image* image = b->FindComponent<Image>())
            image->color = static_cast<int>(i) == chosen ? on : off;
    }
}
}  // namespace

void RaceSettingsUI::Awake() {
    // Tilt steering only where there is a sensor to tilt.
    if (ControlTypeButtons.size() > static_cast<size_t>(kAccelerometr)) {
        if (Button* tilt = ControlTypeButtons[kAccelerometr].Get())
            tilt->sceneObject().SetLive(GameOptions::HasAccelerometer());
    }
    GameOptions::ApplyQuality();
}

void RaceSettingsUI::OnEnable() {
    Refresh();
}

void RaceSettingsUI::OnClickControlType(int type) {
    // The number comes in as a plain int, so it is checked before the cast; otherwise a value that
    // names no scheme would be stored as one.
    if (type < 0 || type > kAccelerometr) {
        Log::Error("RaceSettingsUI: no control scheme " + std::to_string(type));
        return;
    }
    // Hiding the button is not enough, since this method is also registered by name and can be
    // called without it. The request is dropped and the current scheme stays.
    if (type == kAccelerometr && !GameOptions::HasAccelerometer()) return;
    GameOptions::SetControlType(static_cast<ControlType>(type));
    Refresh();
}

void RaceSettingsUI::OnClickShadowQuality(int quality) {
    if (quality < 0 || quality > static_cast<int>(ShadowQuality::High)) {
        Log::Error("RaceSettingsUI: no shadow quality " + std::to_string(quality));
        return;
    }
    GameOptions::SetShadowQuality(static_cast<ShadowQuality>(quality));
    Refresh();
}

void RaceSettingsUI::Refresh() {
    // The highlight follows what GameOptions holds now, not the number that was clicked.
    Paint(ControlTypeButtons, static_cast<int>(GameOptions::CurrentControlType()), ChosenColor,
          NormalColor);
    Paint(ShadowQualityButtons, static_cast<int>(GameOptions::CurrentShadowQuality()), ChosenColor,
          NormalColor);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<RaceSettingsUI>("RaceSettingsUI")
        .Field("ControlTypeButtons", &RaceSettingsUI::ControlTypeButtons)
        .Field("ShadowQualityButtons", &RaceSettingsUI::ShadowQualityButtons)
        .Field("ChosenColor", &RaceSettingsUI::ChosenColor)
        .Field("NormalColor", &RaceSettingsUI::NormalColor)
        .Method("OnClickControlType", &RaceSettingsUI::OnClickControlType)
        .Method("OnClickShadowQuality", &RaceSettingsUI::OnClickShadowQuality)
        .Register();
}  // namespace

}  // namespace bt
