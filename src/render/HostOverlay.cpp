/*
 * Draws the host's controls over the game and decides which pointer and back-key events they take.
 * Draw and Pointer test the same states in the same order: a showing advert first, then whether
 * the settings button is shown, then whether the sound window is open. Both use the same
 * rectangles, so what is seen is what can be pressed. A press is followed from Down to Up through
 * dragging_ and pressedClose_. Slider changes go to the public volumes and out through the
 * callbacks.
 */
#include "render/HostOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdsClient.h"
#include "platform/runtime/World.h"
#include "render/UiRenderer.h"

namespace bt {

namespace {

constexpr Color kInk{1, 1, 1, 1};
constexpr int kMiddleCenter = 4, kMiddleLeft = 3;

// Null both when the world has no ads service and when no full-screen advert shows, so callers
// need one test.
AdsClient* ShowingClient(World& world) {
    AdsClient* client = world.FindService<AdsClient>();
    return client && client->showingFullScreen() ? client : nullptr;
}

// Widens by the amount on every side: the music slider grown by 30 is {190, 970, 700, 100}.
Rect Grow(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

}  // namespace

bool HostOverlay::SettingsButtonShown(World& world) const {
    return world.activeSceneName() == settingsScene && !ShowingClient(world);
}

void HostOverlay::Draw(World& world, UiRenderer& ui, float ppu) {
    if (AdsClient* ads = ShowingClient(world)) {
        ui.FillRect({0, 0, 1080, 1920}, {0.05f, 0.05f, 0.08f, 0.96f});
        ui.FillRect({90, 760, 900, 520}, {0.16f, 0.45f, 0.85f, 1});
        AdFormat format = ads->ShowingFormat().value_or(AdFormat::Interstitial);
        const char* kind = format == AdFormat::Rewarded  ? "Rewarded video"
                           : format == AdFormat::AppOpen ? "App open advert"
                                                         : "Interstitial advert";
        ui.DrawLabel("Test Ad", {90, 1080, 900, 160}, 110, kMiddleCenter, kInk, ppu);
        ui.DrawLabel(kind, {90, 930, 900, 100}, 56, kMiddleCenter, kInk, ppu);
        // Rounded up, so 4.2 seconds left reads 5 and 0 appears only once the time has run out.
        int remaining = static_cast<int>(std::ceil(ads->FullScreenRemaining()));
        bool rewarded = ads->ShowingFormat() == AdFormat::Rewarded;
        std::string countdown =
            (rewarded ? "Reward in " : "Closes in ") + std::to_string(remaining) + " s";
        ui.DrawLabel(countdown, {90, 790, 900, 100}, 60, kMiddleCenter, {1, 0.9f, 0.3f, 1}, ppu);
        ui.FillDisc(kAdClose.Center(), kAdClose.width / 2, {0.9f, 0.9f, 0.9f, 1});
        ui.DrawLabel("X", kAdClose, 64, kMiddleCenter, {0.1f, 0.1f, 0.1f, 1}, ppu);
        return;
    }
    if (!SettingsButtonShown(world)) {
        // An advert or a change of scene drops the open window, so it does not come back by itself
        // afterwards.
        settingsOpen_ = false;
        return;
    }
    ui.FillDisc(kSettingsButton.Center(), kSettingsButton.width / 2, {0.1f, 0.1f, 0.15f, 0.75f});
    ui.DrawLabel("\xE2\x99\xAA", kSettingsButton, 60, kMiddleCenter, kInk, ppu);  // a note
    if (!settingsOpen_) return;
    // Dims the game behind the window; it has to be drawn before the panel.
    ui.FillRect({0, 0, 1080, 1920}, {0, 0, 0, 0.5f});
    ui.FillRect(kPanel, {0.15f, 0.17f, 0.22f, 0.98f});
    ui.DrawLabel("Sound", {kPanel.x, kPanel.y + kPanel.height - 120, kPanel.width, 100}, 64,
                 kMiddleCenter, kInk, ppu);
    // The bar's filled part and the knob follow the value: 0.25 on the 640 wide music slider fills
    // 160 and puts the knob at x = 380. Name and percentage share one rectangle, aligned to
    // opposite sides.
    auto slider = [&](const char* name, const Rect& r, float value) {
        ui.DrawLabel(name, {r.x, r.y + r.height + 10, r.width, 60}, 44, kMiddleLeft, kInk, ppu);
        ui.FillRect(r, {0.35f, 0.37f, 0.42f, 1});
        ui.FillRect({r.x, r.y, r.width * value, r.height}, {0.3f, 0.75f, 0.35f, 1});
        ui.FillDisc({r.x + r.width * value, r.y + r.height / 2}, 34, kInk);
        ui.DrawLabel(std::to_string(static_cast<int>(std::lround(value * 100))) + "%",
                     {r.x, r.y + r.height + 10, r.width, 60}, 40, 5, {0.8f, 0.8f, 0.8f, 1},
                     ppu);  // right
    };
    slider("Music", kMusicSlider, musicVolume);
    slider("Sound effects", kEffectsSlider, effectsVolume);
    ui.FillRect(kPanelClose, {0.3f, 0.5f, 0.9f, 1});
    ui.DrawLabel("Done", kPanelClose, 48, kMiddleCenter, kInk, ppu);
}

// Turns the pointer's x into a volume: 540 on a slider starting at 220 gives 320 / 640 = 0.5.
// Beyond either end the value stays at 0 or 1, so a drag may leave the bar.
void HostOverlay::SetSlider(int which, Vector2 at) {
    const Rect& r = which == 1 ? kMusicSlider : kEffectsSlider;
    float value = std::clamp((at.x - r.x) / r.width, 0.0f, 1.0f);
    (which == 1 ? musicVolume : effectsVolume) = value;
    // Called after the store, so the listener reads the new volume.
    if (onVolumesChanged) onVolumesChanged();
}

// The press closes the window, so by the time of the release settingsOpen_ is already false;
// swallowBackUp_ is what still keeps that release from the game.
bool HostOverlay::BackKey(bool down) {
    if (!settingsOpen_ && !swallowBackUp_) return false;
    if (down) {
        settingsOpen_ = false;
        swallowBackUp_ = true;
        if (onSettingsClosed) onSettingsClosed();
    } else {
        swallowBackUp_ = false;
    }
    return true;
}

bool HostOverlay::Pointer(World& world, Vector2 p, Phase phase) {
    if (AdsClient* ads = ShowingClient(world)) {
        // Closing takes a press and a release both on the control; sliding off before letting go
        // cancels it.
        if (phase == Phase::Down) pressedClose_ = kAdClose.Contains(p);
        if (phase == Phase::Up && pressedClose_ && kAdClose.Contains(p)) ads->CloseFullScreen();
        if (phase == Phase::Up) pressedClose_ = false;
        return true;  // the advert takes the whole screen
    }
    if (!SettingsButtonShown(world)) return false;
    if (!settingsOpen_) {
        if (phase == Phase::Down && kSettingsButton.Contains(p)) {
            settingsOpen_ = true;
            return true;
        }
        return false;
    }
    // The open window is modal: every press is its own.
    switch (phase) {
        case Phase::Down:
            // The margin of 30 makes the thin bars easier to hit, and the two grown areas still do
            // not overlap.
            if (Grow(kMusicSlider, 30).Contains(p))
                dragging_ = 1;
            else if (Grow(kEffectsSlider, 30).Contains(p))
                dragging_ = 2;
            if (dragging_) SetSlider(dragging_, p);
            // A press outside the panel counts as a wish to close, like one on Done.
            pressedClose_ = kPanelClose.Contains(p) || !kPanel.Contains(p);
            return true;
        case Phase::Move:
            if (dragging_) SetSlider(dragging_, p);
            return true;
        case Phase::Up:
            // A slider drag that ends outside the panel must not close the window, hence the test
            // of dragging_.
            if (!dragging_ && pressedClose_ && (kPanelClose.Contains(p) || !kPanel.Contains(p))) {
                settingsOpen_ = false;
                if (onSettingsClosed) onSettingsClosed();
            }
            dragging_ = 0;
            pressedClose_ = false;
            return true;
    }
    return true;
}

}  // namespace bt
