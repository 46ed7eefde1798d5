/*
 * Draws a test advert over the whole screen and holds back the pointer from the game while it
 * shows. Draw and Pointer each ask the world for its ads client anew through ShowingClient, and
 * leave the frame and the pointer alone when no advert is up. Both take the close control from
 * AdClose, so the drawn disc and the pressed area agree.
 */
#include "render/HostOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdsClient.h"
#include "platform/runtime/World.h"
#include "platform/ui/RectLayout.h"
#include "render/UiRenderer.h"

namespace bt {

namespace {

constexpr Color kInk{1, 1, 1, 1};
constexpr int kMiddleCenter = 4;

AdsClient* ShowingClient(World& world) {
    AdsClient* client = world.FindService<AdsClient>();
    return client && client->showingFullScreen() ? client : nullptr;
}

}  // namespace

Rect HostOverlay::AdClose() {
    const Rect screen = RectLayout::ScreenRect();
    // On a 1080 x 1920 screen this is a 110 square at (930, 1770), 40 from both edges.
    return {screen.width - 150, screen.height - 150, 110, 110};
}

void HostOverlay::Draw(World& world, UiRenderer& ui, float ppu) {
    AdsClient* ads = ShowingClient(world);
    if (!ads) return;
    ui.FillRect(RectLayout::ScreenRect(), {0.05f, 0.05f, 0.08f, 0.96f});
    ui.FillRect({90, 760, 900, 520}, {0.16f, 0.45f, 0.85f, 1});
    // The format is optional; without one the text is the interstitial's.
    AdFormat format = ads->ShowingFormat().value_or(AdFormat::Interstitial);
    const char* kind = format == AdFormat::Rewarded  ? "Rewarded video"
                       : format == AdFormat::AppOpen ? "App open advert"
                                                     : "Interstitial advert";
    ui.DrawLabel("Test Ad", {90, 1080, 900, 160}, 110, kMiddleCenter, kInk, ppu);
    ui.DrawLabel(kind, {90, 930, 900, 100}, 56, kMiddleCenter, kInk, ppu);
    // Rounded up: 4.2 seconds left reads 5, and 0 appears only once the time is over.
    int remaining = static_cast<int>(std::ceil(ads->FullScreenRemaining()));
    bool rewarded = ads->ShowingFormat() == AdFormat::Rewarded;
    std::string countdown =
        (rewarded ? "Reward in " : "Closes in ") + std::to_string(remaining) + " s";
    ui.DrawLabel(countdown, {90, 790, 900, 100}, 60, kMiddleCenter, {1, 0.9f, 0.3f, 1}, ppu);
    const Rect close = AdClose();
    ui.FillDisc(close.Center(), close.width / 2, {0.9f, 0.9f, 0.9f, 1});
    ui.DrawLabel("X", close, 64, kMiddleCenter, {0.1f, 0.1f, 0.1f, 1}, ppu);
}

bool HostOverlay::Pointer(World& world, Vector2 p, Phase phase) {
    if (AdsClient* ads = ShowingClient(world)) {
        const Rect close = AdClose();
        // Closing needs the press and the release both on the control; a press begun elsewhere and
        // slid onto it does nothing.
        if (phase == Phase::Down) pressedClose_ = close.Contains(p);
        if (phase == Phase::Up && pressedClose_ && close.Contains(p)) ads->CloseFullScreen();
        if (phase == Phase::Up) pressedClose_ = false;
        return true;  // the advert takes the whole screen
    }
    return false;
}

}  // namespace bt
