/*
 * Moves a camera rig after the player's car and switches between preset views, each with its own
 * holder object. Awake claims the single instance and restores the saved view; Start waits for a
 * car and snaps the rig onto it. From then on AfterUpdate eases position and rotation towards
 * TargetPoint, which is computed once per frame and shared by its callers. ActivePresetIndex is
 * the requested view, while activeIndex_ is the one actually switched on by UpdateActiveCamera.
 */
#include "racekit/CameraController.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/GameOptions.h"
#include "platform/racing/RaceMath.h"
#include "platform/racing/Vehicle.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "racekit/CameraPullIn.h"
#include "racekit/GameController.h"

namespace bt {

[[maybe_unused]] const bool kCameraControllerRegistered =
    Reflect<CameraController>("CameraController")
        .Field("CamerasPreset", &CameraController::CamerasPreset)
        .Field("ActivePresetIndex", &CameraController::ActivePresetIndex)
        .Property("SqrMinDistance", [](const CameraController& c) { return c.SqrMinDistance; })
        .Method("SetNextCamera", &CameraController::SetNextCamera)
        .Method("UpdateActiveCamera", &CameraController::UpdateActiveCamera)
        .Register();

Vehicle* CameraController::TargetCar() {
    return GameController::PlayerCar();
}
GameController* CameraController::GetGameController() {
    return GameController::Instance.Get();
}

CameraPreset* CameraController::ActivePreset() {
    // Null before the first activation, when the index is still -1, and whenever the list has
    // shrunk below it.
    if (activeIndex_ < 0 || activeIndex_ >= static_cast<int>(CamerasPreset.size())) return nullptr;
    return &CamerasPreset[static_cast<size_t>(activeIndex_)];
}

// Brings an index into the list from either side: with three presets, 3 becomes 0 and -1 becomes
// 2. An empty list also gives 0, so callers must check for that before indexing.
int CameraController::Wrap(int index) const {
    int n = static_cast<int>(CamerasPreset.size());
    if (n <= 0) return 0;
    while (index >= n) index -= n;
    while (index < 0) index += n;
    return index;
}

void CameraController::Awake() {
    if (Instance && Instance.Get() != this) {
        world().Destroy(this);  // a second camera keeps its object, loses this component
        return;
    }
    Instance.Reset(this);
    AwakeSingleton();
}

void CameraController::AwakeSingleton() {
    // All holders go dark first, because the scene file may have left several live.
    for (auto& p : CamerasPreset) {
        if (p.CameraHolder) p.CameraHolder->SetLive(false);
    }
    // The saved index may come from a longer preset list, hence the wrap.
    ActivePresetIndex = Wrap(GameOptions::CameraIndex());
    UpdateActiveCamera();
}

Vector3 CameraController::TargetPoint() {
    if (CurrentFrame == Time::frameCount()) return m_TargetPoint;
    Vehicle* car = TargetCar();
    // Without a car the rig's own position is returned, so it stays put. The frame is not stamped,
    // so a later call in the same frame can still find the car.
    if (!GetGameController() || !car) return transform().position();
    CameraPreset* preset = ActivePreset();
    Rigidbody* rb = car->RB();
    Vector3 velocity = rb ? rb->velocity() : Vector3{0, 0, 0};
    // At 20 m/s a multiplier of 0.2 aims 4 m ahead of the car.
    m_TargetPoint =
        car->transform().position() + velocity * (preset ? preset->VelocityMultiplier : 0);
    CurrentFrame = Time::frameCount();
    return m_TargetPoint;
}

void CameraController::UpdateActiveCamera() {
    if (CamerasPreset.empty()) return;
    // The old holder goes off before the new one comes on; the reverse order would leave the view
    // dark when both are the same holder.
    if (CameraPreset* old = ActivePreset(); old && old->CameraHolder)
        old->CameraHolder->SetLive(false);
    activeIndex_ = Wrap(ActivePresetIndex);
    CameraPreset& preset = CamerasPreset[static_cast<size_t>(activeIndex_)];
    if (preset.CameraHolder) preset.CameraHolder->SetLive(true);
    SqrMinDistance = preset.MinDistanceForRotation + preset.MinDistanceForRotation;
    if (preset.EnableRotation && preset.CameraHolder) {
        Vector3 from = transform().position();
        Vector3 to = TargetPoint();
        Vector3 d = to - from;
        if (glm::dot(d, d) >= SqrMinDistance)
            preset.CameraHolder->transform().SetRotation(RaceMath::LookRotation(d));
    }
}

void CameraController::SetNextCamera() {
    ActivePresetIndex = Wrap(ActivePresetIndex + 1);
    GameOptions::SetCameraIndex(ActivePresetIndex);
    UpdateActiveCamera();
}

void CameraController::Start() {
    // The Ref is passed as a parameter because a coroutine keeps its parameters in its own frame,
    // whereas captures would die with this temporary lambda.
    StartRoutine([](Ref<CameraController> self) -> Routine {
        co_await WaitUntil([] { return GetGameController() && TargetCar(); });
        // The component may have been destroyed during the wait.
        if (!self) co_return;
        // Placing the rig at once avoids a long glide from its scene position to the car.
        self->transform().SetPosition(self->TargetPoint());
        if (CameraPreset* p = self->ActivePreset(); p && p->CameraHolder) {
            p->CameraHolder->transform().SetRotation(TargetCar()->transform().rotation());
        }
    }(Ref<CameraController>(this)));
}

void CameraController::AfterUpdate() {
    CameraPreset* preset = ActivePreset();
    if (!preset) return;
    float dt = Time::frameSeconds();
    Vector3 target = TargetPoint();
    if (preset->EnableRotation && preset->CameraHolder) {
        Vector3 from = transform().position();
        // Height is dropped from both points, so the holder only turns level and does not pitch
        // over slopes.
        from.y = 0;
        Vector3 to = target;
        to.y = 0;
        Vector3 d = to - from;
        if (glm::dot(d, d) >= SqrMinDistance) {
            Transform& holder = preset->CameraHolder->transform();
            Quaternion wanted = RaceMath::LookRotation(d);
            // The clamp stops a long frame from turning past the wanted rotation.
            float f = std::clamp(dt * preset->SetRotationSpeed, 0.0f, 1.0f);
            holder.SetRotation(glm::slerp(holder.rotation(), wanted, f));
        }
    }
    Vector3 position = transform().position();
    // Covers a share of the remaining gap: a 0.02 s frame at speed 5 closes a tenth of it.
    transform().SetPosition(position + (target - position) * (dt * preset->SetPositionSpeed));
    // The view's camera keeps out of the other cars from where the rig now stands.
    if (preset->CameraHolder) {
        if (CameraPullIn* pull = preset->CameraHolder->FindComponentInChildren<CameraPullIn>())
            pull->Apply();
    }
    // Switching comes last, so this frame's movement finishes with the preset it began with.
    if (Input::GetKeyDown(KeyCode::C) || Input::GetJoystickButtonDown(2)) SetNextCamera();
}

}  // namespace bt
