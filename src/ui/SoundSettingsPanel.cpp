/*
 * Keeps the controls and the world's SoundSettings in step: opening copies the settings into the
 * controls, Update copies the controls back while the window is open, and closing calls Done on
 * the settings. The panel's own active flag is the only record of being open, and the handlers and
 * Update test it first. A console command prints the settings or calls the same handlers as the
 * buttons.
 */
#include "ui/SoundSettingsPanel.h"

#include <fmt/format.h>

#include "platform/audio/SoundSettings.h"
#include "platform/console/ConsoleRegistry.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace bt {

void SoundSettingsPanel::Awake() {
    if (SceneObject* p = panel.Get()) p->SetLive(false);
}

// A missing panel reads as closed, so Update and OnClickDone do nothing without one.
bool SoundSettingsPanel::IsOpen() const {
    const SceneObject* p = panel.Get();
    return p && p->liveSelf();
}

void SoundSettingsPanel::ShowSettings() {
    const auto& settings = world().Service<SoundSettings>();
    // The values are set without notifying, so filling the controls does not pass for a change
    // made by the player.
    if (Slider* s = musicSlider.Get()) s->SetValueWithoutNotify(settings.musicVolume());
    if (Slider* s = effectsSlider.Get()) s->SetValueWithoutNotify(settings.effectsVolume());
    if (Toggle* t = hapticsToggle.Get()) {
        t->SetIsOnWithoutNotify(settings.haptics());
        // A desktop has nothing to vibrate: no switch that could do nothing.
        t->sceneObject().SetLive(Application::IsMobilePlatform());
    }
}

void SoundSettingsPanel::OnClickOpen() {
    SceneObject* p = panel.Get();
    if (!p || p->liveSelf()) return;
    p->SetLive(true);
    // The controls must hold the stored values before the next Update, which would otherwise write
    // their old positions over the settings.
    ShowSettings();
}

void SoundSettingsPanel::OnClickDone() {
    if (!IsOpen()) return;
    // IsOpen has just shown that panel is not null, so it is used without another test.
    panel->SetLive(false);
    world().Service<SoundSettings>().Done();
}

// The settings follow the controls every frame while the window is open.
void SoundSettingsPanel::Update() {
    if (!IsOpen()) return;
    auto& settings = world().Service<SoundSettings>();
    const Slider* music = musicSlider.Get();
    const Slider* effects = effectsSlider.Get();
    const Toggle* haptics = hapticsToggle.Get();
    // A control missing from the scene hands the current setting back, so its value stays as it
    // was. On a desktop the switch is hidden but still read, and it returns what ShowSettings put
    // into it.
    settings.Set(music ? music->value : settings.musicVolume(),
                 effects ? effects->value : settings.effectsVolume(),
                 haptics ? haptics->isOn : settings.haptics());
}

namespace {

[[maybe_unused]] const bool kRegistered =
    Reflect<SoundSettingsPanel>("SoundSettingsPanel")
        .Field("panel", &SoundSettingsPanel::panel)
        .Field("musicSlider", &SoundSettingsPanel::musicSlider)
        .Field("effectsSlider", &SoundSettingsPanel::effectsSlider)
        .Field("hapticsToggle", &SoundSettingsPanel::hapticsToggle)
        .Method("OnClickOpen", &SoundSettingsPanel::OnClickOpen)
        .Method("OnClickDone", &SoundSettingsPanel::OnClickDone)
        .Register();

// The stored settings, or opens or closes the window of the loaded scene.
[[maybe_unused]] const bool kSoundSettingsCommand = ConsoleRegistry::AddCommand(
    "sound-settings", "sound-settings [open|close]",
    [](ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
        if (args.empty()) {
            const auto& s = ctx.world().Service<SoundSettings>();
            ctx.Print(fmt::format("music {} effects {} haptics {}", s.musicVolume(),
                                  s.effectsVolume(), s.haptics() ? "true" : "false"));
            return true;
        }
        // The empty case has already returned, so exactly one word, open or close, passes here.
        if (args.size() != 1 || (args[0] != "open" && args[0] != "close")) {
            error = "sound-settings: expected nothing, open or close";
            return false;
        }
        auto* settings = ctx.world().FindFirst<SoundSettingsPanel>();
        if (!settings) {
            error = "sound-settings: this scene has no sound settings";
            return false;
        }
        // Going through the button handlers means a close also calls Done. Opening an open window
        // or closing a closed one changes nothing and still reports success.
        if (args[0] == "open")
            settings->OnClickOpen();
        else
            settings->OnClickDone();
        return true;
    });

}  // namespace

}  // namespace bt
