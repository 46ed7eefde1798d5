/*
 * Picks the frame-rate target by platform, asked anew on each call.
 */
#include "platform/racing/GraphicsSettings.h"

#include "platform/services/Application.h"

namespace bt {

int GraphicsSettings::TargetFPS() const {
    return Application::IsMobilePlatform() ? m_TargetFPSMobile : m_TargetFPSStandalone;
}

}  // namespace bt
