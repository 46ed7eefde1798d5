#pragma once
// Engine and tyre sounds of a car: the engine's pitch follows its revolutions, each backfire
// plays once on top, and the slip sound (asphalt or ground clip) rises with the largest wheel
// slip. A car outside a race scene (a menu's) stays silent.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/signal/SignalConnection.h"

namespace bt {

class AudioSource;
class Vehicle;

class CarSoundController : public Component {
  public:
    std::string EngineIdleClip;
    std::string EngineBackFireClip;
    float PitchOffset = 0.5f;
    Ref<AudioSource> EngineSource;
    Ref<AudioSource> SlipSource;
    float MinSlipSound = 0.15f;
    float MaxSlipForSound = 1;

    void PlayBackfire();
    // Volume and pitch of the slip sound for a slip value.
    [[nodiscard]] float SlipVolume(float slip) const;
    [[nodiscard]] float SlipPitch(float slip) const;

    void Start() override;
    void Update() override;

  private:
    Ref<Vehicle> car_;
    SignalConnection backfire_;
    bool silenced_ = false;  // paused with the race
};

}  // namespace bt
