/*
 * Reads and writes the options in the key-value store, bringing control and shadow values into
 * range when they are read, not when they are set. Setters store first and then raise the matching
 * signal, so a listener that reads the option back gets the new value. The tilt-sensor flag is
 * held in memory only, so it has to be set again in each run.
 */
#include "platform/racing/GameOptions.h"

#include <algorithm>

#include "platform/racing/Settings.h"
#include "platform/services/Application.h"

namespace bt {

int GameOptions::CameraIndex() {
    return kCameraIndex.Get();
}

void GameOptions::SetCameraIndex(int index) {
    kCameraIndex.Set(index);
    OnCameraIndexChanged().Invoke(index);
}

ControlType GameOptions::CurrentControlType() {
    int v = std::clamp(kControlType.Get(), 0,
                       2);  // a damaged value reads as arrows..tilt
    auto type = static_cast<ControlType>(v);
    // The stored choice is left alone, so tilt comes back once HasAccelerometer() is true.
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
    kControlType.Set(static_cast<int>(type));
    OnControlTypeChanged().Invoke(type);
}

ShadowQuality GameOptions::CurrentShadowQuality() {
    int v = kShadowQuality.Get();
    // A stored 7 reads as High, a stored -1 as Off.
    return static_cast<ShadowQuality>(std::clamp(v, 0, 2));
}

void GameOptions::SetShadowQuality(ShadowQuality quality) {
    kShadowQuality.Set(static_cast<int>(quality));
    // Done before the signal, so listeners run with the frame-rate target already set.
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
