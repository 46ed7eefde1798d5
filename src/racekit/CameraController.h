#pragma once
// The race's chase camera: follows a point ahead of the player's car (its position plus its
// velocity times the view's multiplier), cycles through its views with C or the game
// controller's button 2, and remembers the view in "CameraIndex". One per scene: a second one
// loses its CameraController component (its object stays).

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"
#include "racekit/CameraPreset.h"

namespace bt {

class GameController;
class Vehicle;

class CameraController : public Component {
  public:
    // --- scene-file fields
    std::vector<CameraPreset> CamerasPreset;
    int ActivePresetIndex = 0;

    // --- state
    static inline Ref<CameraController> Instance;
    [[nodiscard]] CameraPreset* ActivePreset();
    float SqrMinDistance = 0;
    int CurrentFrame = -1;

    [[nodiscard]] static Vehicle* TargetCar();
    [[nodiscard]] static GameController* GetGameController();
    [[nodiscard]] Vector3 TargetPoint();
    void SetNextCamera();
    void UpdateActiveCamera();
    [[nodiscard]] int Wrap(int index) const;

    // --- lifecycle
    void Awake() override;
    void Start() override;
    void AfterUpdate() override;

  private:
    void AwakeSingleton();
    Vector3 m_TargetPoint{0, 0, 0};
    int activeIndex_ = -1;  // the preset whose holder is active
};

}  // namespace bt
