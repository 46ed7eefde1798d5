/*
 * Drives an engine source and a slip source from the state of the car's Vehicle. Start either
 * silences and disables the component outside a race scene, or finds the vehicle, loads the clips
 * and connects the backfire signal. Update then follows the pause state first, the engine's pitch
 * second and the slip sound last. It does nothing until Start has found a vehicle.
 */
#include "racekit/CarSoundController.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/racing/Settings.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/TypeRegistry.h"
#include "racekit/GameController.h"

namespace bt {

[[maybe_unused]] const bool kCarSoundControllerRegistered =
    Reflect<CarSoundController>("CarSoundController")
        .Field("EngineIdleClip", &CarSoundController::EngineIdleClip)
        .Field("EngineBackFireClip", &CarSoundController::EngineBackFireClip)
        .Field("PitchOffset", &CarSoundController::PitchOffset)
        .Field("EngineSource", &CarSoundController::EngineSource)
        .Field("SlipSource", &CarSoundController::SlipSource)
        .Field("MinSlipSound", &CarSoundController::MinSlipSound)
        .Field("MaxSlipForSound", &CarSoundController::MaxSlipForSound)
        .Method("PlayBackfire", &CarSoundController::PlayBackfire)
        .Register();

// Runs at the car's first frame, once the race controller has set the scene up (a car spawned
// by it, or placed in the scene, starts after it).
void CarSoundController::Start() {
    // Returning here also leaves car_ unset and the backfire signal unconnected.
    if (!GameController::InGameScene()) {
        if (EngineSource) EngineSource->Stop();
        if (SlipSource) SlipSource->Stop();
        SetEnabled(false);
        return;
    }
    car_.Reset(FindComponent<Vehicle>());
    // The clips it switches between are read now, not in the race frame that first needs one.
    const SoundSettings& sounds = Settings::Instance().GetSoundSettings();
    for (const std::string& clip :
         {sounds.GroundSlipClip, sounds.AsphaltSlipClip, EngineBackFireClip}) {
        if (!clip.empty()) (void)AudioClips::Load(clip);
    }
    if (Vehicle* car = car_.Get()) {
        Ref<CarSoundController> self(this);
        backfire_ = car->OnBackFireAction.Connect([self] {
            if (self) self->PlayBackfire();
        });
    }
}

void CarSoundController::PlayBackfire() {
    if (EngineSource) EngineSource->PlayClipOnce(EngineBackFireClip);
}

float CarSoundController::SlipVolume(float slip) const {
    // Linear: with MaxSlipForSound at 1, a slip of 0.5 gives 0.25 and a slip of 1 gives 0.5.
    // MaxSlipForSound must not be zero, here or in SlipPitch.
    return slip / MaxSlipForSound * 0.5f;
}
float CarSoundController::SlipPitch(float slip) const {
    // With MaxSlipForSound at 1, a slip of 0.3 plays at 0.75, 0.9 at 0.9 and 2 at 1.
    return std::clamp(slip / MaxSlipForSound, 0.75f, 1.0f);
}

void CarSoundController::Update() {
    Vehicle* car = car_.Get();
    if (!car) return;
    // Paused (the menu, a video): the engines and tyres fall silent, and pick up again after.
    bool paused = GameController::InPause();
    // silenced_ holds the last state seen, so the sources are paused or resumed once per change,
    // not every frame.
    if (paused != silenced_) {
        silenced_ = paused;
        for (AudioSource* source : {EngineSource.Get(), SlipSource.Get()}) {
            if (!source) continue;
            if (paused)
                source->Pause();
            else
                source->UnPause();
        }
    }
    // Leaving here keeps the slip code below from calling Play during a pause.
    if (paused) return;
    // 3000 of 6000 revolutions with the default offset of 0.5 gives a pitch of 1.
    if (EngineSource)
        EngineSource->pitch = car->EngineRPM() / car->GetCarConfig().MaxRPM + PitchOffset;
    float slip = car->CurrentMaxSlip();
    AudioSource* source = SlipSource.Get();
    if (!source) return;
    if (slip <= MinSlipSound) {
        source->Stop();
        return;
    }
    int layer = car->WheelGroundLayer(car->CurrentMaxSlipWheelIndex());
    Settings& settings = Settings::Instance();
    // A negative layer counts as asphalt and is ruled out before the shift, which is undefined for
    // negative counts. Layer 3 tests the mask's bit of value 8.
    bool ground = layer >= 0 && (settings.GetLayerSettings().BrakingGroundMask & (1 << layer)) != 0;
    const std::string& clip = ground ? settings.GetSoundSettings().GroundSlipClip
                                     : settings.GetSoundSettings().AsphaltSlipClip;
    if (source->clip != clip) source->SetClip(clip);
    if (!source->isPlaying()) source->Play();
    source->volume = SlipVolume(slip);
    source->pitch = SlipPitch(slip);
}

}  // namespace bt
