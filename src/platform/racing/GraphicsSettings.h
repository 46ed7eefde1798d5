#pragma once
// The frame-rate targets; the quality option sets the application's target to TargetFPS().

namespace bt {

struct GraphicsSettings {
    int m_TargetFPSStandalone = 60;
    int m_TargetFPSMobile = 30;

    [[nodiscard]] int TargetFPS() const;  // the mobile target on a phone, else the desktop one
};

}  // namespace bt
