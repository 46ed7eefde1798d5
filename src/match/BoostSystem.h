#pragma once
// The player's car's two speed boosts: the ramp boost, started by touching a "RampTrigger"
// volume, and the nitro boost, started from the nitro button. Both push the car forward, first
// with growing and then with full strength; the nitro also lights its flame and widens the
// camera view (CameraControllerForNitros::Range). Pickups tagged "Nitro" add a charge while
// `pickNitro` is set. The race's finish stops both routines where they are.

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"
#include "platform/signal/SignalConnection.h"

namespace bt {

class Rigidbody;
class PositioningCar;

class BoostSystem : public Component {
  public:
    BoostSystem() = default;
    BoostSystem(const BoostSystem& other);

    // --- scene-file fields
    Ref<Rigidbody> rb;                        // looked up on the first frame
    float minHeightForInAirForRampBoost = 1;  // world height below which the car has landed
    bool rampBoostInProgress = false;
    float rampBoost = 0.2f;           // speed added per step at full strength
    float rampBoostApplyTime = 0.3f;  // growing phase, in units of the fixed step
    float rampBoostTimer = 0.5f;      // full phase
    float rampBoostHoldTime = 0.5f;   // seconds
    int availableNitro = 0;
    bool nitroBoostInProgress = false;
    float nitroBoost = 0.25f;
    float nitroBoostApplyTime = 0.3f;
    float nitroBoostTimer = 1.5f;
    float nitroBoostHoldTime = 0.5f;  // seconds
    float nitroBoostRemovalTime = 0.5f;
    Ref<SceneObject> particleSystemForNitro;  // the flame, optional
    bool triggerRampBoost = false;
    bool triggerNitroBoost = false;
    bool pickNitro = true;

    // --- routines
    Routine RampBoostRoutine();
    Routine NitroBoostRoutine();
    RoutineHandle _rampRoutine;
    RoutineHandle _nitroRoutine;

    // The race has started (or there is no race to wait for): a nitro may fire.
    [[nodiscard]] static bool RaceRunning();

    // --- lifecycle
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

  private:
    void Subscribe();
    void OnRaceFinished();
    void Push(float amount);

    Ref<PositioningCar> subscribedTo_;
    SignalConnection finished_, forceFinished_;
};

}  // namespace bt
