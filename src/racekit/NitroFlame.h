#pragma once
// The nitro's flame behind the car: a plume of particles round a short bright core, both
// thrown further the faster the car goes, so the flame stretches with speed.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace bt {

class ParticleSystem;
class Vehicle;

class NitroFlame : public Component {
  public:
    // --- scene-file fields
    Ref<ParticleSystem> plume;
    Ref<ParticleSystem> core;
    float plumeSpeed = 5;  // particle speed with the car at rest, m/s
    float coreSpeed = 3;
    float stretch = 0.15f;  // added particle speed per m/s of the car's speed

    void Update() override;

  private:
    Ref<Vehicle> vehicle_;  // the car it hangs on, found once
    bool looked_ = false;
};

}  // namespace bt
