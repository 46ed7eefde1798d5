#pragma once
// The racing kit's options, kept in the key-value store, each with a change notification:
// the race camera view ("CameraIndex"), the on-screen control scheme and the shadow quality.

#include "platform/signal/Signal.h"
#include "platform/store/SavedValue.h"

namespace bt {

enum class ControlType { Arrows = 0, SteerWheel = 1, Accelerometr = 2 };
enum class ShadowQuality { Off = 0, Low = 1, High = 2 };

class GameOptions {
  public:
    static constexpr SavedInt kCameraIndex{"CameraIndex", 0};      // the race camera's view
    static constexpr SavedInt kControlType{"ControlType", 0};      // a ControlType
    static constexpr SavedInt kShadowQuality{"ShadowQuality", 2};  // a ShadowQuality

    [[nodiscard]] static int CameraIndex();
    static void SetCameraIndex(int index);
    [[nodiscard]] static ControlType CurrentControlType();
    static void SetControlType(ControlType type);
    [[nodiscard]] static ShadowQuality CurrentShadowQuality();
    // Also sets the frame-rate target to the graphics settings' TargetFPS.
    static void SetShadowQuality(ShadowQuality quality);
    static void ApplyQuality();

    // Whether the device has a tilt sensor (the host says so; desktops have none). Without one
    // a stored tilt scheme reads as arrows.
    [[nodiscard]] static bool HasAccelerometer();
    static void SetHasAccelerometer(bool has);

    [[nodiscard]] static Signal<int>& OnCameraIndexChanged();
    [[nodiscard]] static Signal<ControlType>& OnControlTypeChanged();
    [[nodiscard]] static Signal<ShadowQuality>& OnShadowQualityChanged();
};

}  // namespace bt
