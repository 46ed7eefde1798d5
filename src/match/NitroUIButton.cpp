/*
 * Links the nitro button to the player's BoostSystem. Update refreshes the count, button and video
 * mark from it each frame and turns a key or pad press into the same call as a click.
 * OnClickApplyNos goes straight to Grant when a charge is in stock and otherwise by way of a
 * rewarded video; Grant starts the gauge routine and raises the boost's trigger. The gauge runs on
 * its own timers and does not read the boost's progress.
 */
#include "match/NitroUIButton.h"

#include <cmath>

#include "match/BoostSystem.h"
#include "platform/input/Input.h"
#include "platform/racing/RaceHost.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdController.h"

namespace bt {

[[maybe_unused]] const bool kNitroUIButtonRegistered =
    Reflect<NitroUIButton>("NitroUIButton")
        .Field("adImage", &NitroUIButton::adImage)
        .Field("availableNitro", &NitroUIButton::availableNitro)
        .Field("boostSystem", &NitroUIButton::boostSystem)
        .Field("BGImage", &NitroUIButton::BGImage)
        .Field("fillImage", &NitroUIButton::fillImage)
        .Field("myButton", &NitroUIButton::myButton)
        .Field("nitroTimer", &NitroUIButton::nitroTimer)
        .Field("initialTimer", &NitroUIButton::initialTimer)
        .Method("OnClickApplyNos", &NitroUIButton::OnClickApplyNos)
        .Register();

namespace {
bool VideoAvailable() {
    AdController* ads = AdController::Instance.Get();
    return ads && ads->IsRewardedAdAvailable();
}
}  // namespace

BoostSystem* NitroUIButton::Boost() {
    if (!boostSystem) {
        // The car is spawned after the interface loads: take the player's once it is there.
        if (RaceHost* host = RaceHost::Current()) {
            // Tried again on later calls while the reference is unset, so callers must accept null
            // until the car exists.
            if (Vehicle* car = host->RacePlayerCar())
                boostSystem.Reset(car->FindComponent<BoostSystem>());
        }
    }
    return boostSystem.Get();
}

void NitroUIButton::Update() {
    BoostSystem* boost = Boost();
    if (!boost) return;
    bool video = VideoAvailable();
    if (availableNitro) availableNitro->SetText(std::to_string(boost->availableNitro));
    if (myButton) {
        myButton->SetEnabled(!boost->nitroBoostInProgress && (video || boost->availableNitro > 0));
    }
    // With no charge left, the video mark stands where the count would.
    const bool videoOnly = video && !boost->nitroBoostInProgress && boost->availableNitro <= 0;
    if (adImage) adImage->SetLive(videoOnly);
    // With neither a charge nor a video the count stays visible beside a disabled button.
    if (availableNitro) availableNitro->sceneObject().SetLive(!videoOnly);
    // The keyboard's N and the pad's right shoulder press the button while it can act.
    const bool pressed =
        Input::GetKeyDown(KeyCode::N) || Input::GetJoystickButtonDown(kNitroPadButton);
    // The last test ignores the press while the clock rate is zero.
    if (pressed && myButton && myButton->IsInteractable() && std::abs(Time::clockRate()) > 1e-5f) {
        OnClickApplyNos();
    }
}

// Does not lower the charge count itself; it only raises the trigger on the BoostSystem.
void NitroUIButton::Grant() {
    StartRoutine(startNitroProgress());
    if (BoostSystem* boost = Boost()) boost->triggerNitroBoost = true;
}

void NitroUIButton::OnClickApplyNos() {
    BoostSystem* boost = Boost();
    if (!boost) return;
    if (boost->availableNitro > 0) {
        Grant();
        return;
    }
    AdController* ads = AdController::Instance.Get();
    if (!ads) return;
    ads->ShowRewardedAd([self = Ref<NitroUIButton>(this)](bool rewarded) {
        if (!rewarded || !self) return;
        // The reward adds a charge first, so the boost is requested with one in stock, as on the
        // direct path.
        if (BoostSystem* b = self->Boost()) b->availableNitro += 1;
        self->Grant();
    });
}

Routine NitroUIButton::startNitroProgress() {
    // A press during the countdown fills the gauge with the boost, from GO on.
    while (!BoostSystem::RaceRunning()) co_await NextFrame();
    if (BGImage) BGImage->SetLive(true);
    if (fillImage) fillImage->sceneObject().SetLive(true);
    // Fills for initialTimer, then drains for the rest: 0.5 s and 3 - 0.5 = 2.5 s with the
    // defaults. initialTimer must be above 0 and nitroTimer greater than it; with a smaller
    // nitroTimer, p would fall and the second loop would not end.
    float p = 0;
    while (p <= 1) {
        p += Time::frameSeconds() / initialTimer;
        if (fillImage) fillImage->SetFillAmount(p);
        co_await NextFrame();
    }
    p = 0;
    while (p <= 1) {
        p += Time::frameSeconds() / (nitroTimer - initialTimer);
        if (fillImage) fillImage->SetFillAmount(1 - p);
        co_await NextFrame();
    }
    if (BGImage) BGImage->SetLive(false);
    if (fillImage) fillImage->sceneObject().SetLive(false);
}

}  // namespace bt
