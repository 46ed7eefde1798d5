/*
 * Reads and writes the racing options directly in the key-value store, so no copy is held here and
 * a getter sees the latest stored value. Setters store first and raise their signal last, so a
 * listener finds the store already updated. The tilt-sensor flag is the exception: it lives in
 * memory and is false in each run until the host sets it.
 */
#include "platform/racing/GameOptions.h"

#include <algorithm>

#include "platform/racing/Settings.h"
#include "platform/services/Application.h"
#include "platform/store/SaveStore.h"

namespace bt {

int GameOptions::CameraIndex() {
    return SaveStore::GetInt(kCameraIndexKey, 0);
}

void GameOptions::SetCameraIndex(int index) {
    SaveStore::SetInt(kCameraIndexKey, index);
    OnCameraIndexChanged().Invoke(index);
}

ControlType GameOptions::CurrentControlType() {
    int v = std::clamp(SaveStore::GetInt(kControlTypeKey, 0), 0,
                       2);  // a damaged value reads as arrows..tilt
    auto type = static_cast<ControlType>(v);
    // The stored tilt choice is not overwritten, so it applies again once the host reports a
    // sensor.
    return type == ControlType::Accelerometr && !HasAccelerometer() ? ControlType::Arrows : type;
}

namespace {
bool& AccelerometerFlag() {
    static bool has = false;
    return has;
}
}  // namespace

bool GameOptions::HasAccelerometer() {
    return AccelerometerFlag();
}
void GameOptions::SetHasAccelerometer(bool has) {
    AccelerometerFlag() = has;
}

void GameOptions::SetControlType(ControlType type) {
    SaveStore::SetInt(kControlTypeKey, static_cast<int>(type));
    OnControlTypeChanged().Invoke(type);
}

ShadowQuality GameOptions::CurrentShadowQuality() {
    int v = SaveStore::GetInt(kShadowQualityKey, 2);
    // Clamping comes before the cast, so a stored 7 reads as High and -1 as Off.
    return static_cast<ShadowQuality>(std::clamp(v, 0, 2));
}

void GameOptions::SetShadowQuality(ShadowQuality quality) {
    SaveStore::SetInt(kShadowQualityKey, static_cast<int>(quality));
    ApplyQuality();
    OnShadowQualityChanged().Invoke(quality);
}

void GameOptions::ApplyQuality() {
    Application::SetTargetFrameRate(Settings::Instance().GetGraphicsSettings().TargetFPS());
}

Signal<int>& GameOptions::OnCameraIndexChanged() {
    static Signal<int> s;
    return s;
}
Signal<ControlType>& GameOptions::OnControlTypeChanged() {
    static Signal<ControlType> s;
    return s;
}
Signal<ShadowQuality>& GameOptions::OnShadowQualityChanged() {
    static Signal<ShadowQuality> s;
    return s;
}

}  // namespace bt
