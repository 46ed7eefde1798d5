/*
 * Holds back the privacy setup until the player has accepted a panel. Start hides the panel and
 * brings it back only while the saved flag is false; accepting saves the flag, hides the panel and
 * runs the setup. In later runs nothing here calls the setup, because ImplementPrivacySettings
 * reads the same flag in its own Start.
 */
#include "services/ConcentController.h"

#include "platform/runtime/TypeRegistry.h"
#include "services/ImplementPrivacySettings.h"

namespace bt {

bool ConcentController::ConsentFormShown() {
    return kConsentFormShown.Get();
}
void ConcentController::SetConsentFormShown(bool shown) {
    kConsentFormShown.Set(shown);
}

void ConcentController::Start() {
    if (consentPanel) consentPanel->SetLive(false);
    if (!ConsentFormShown()) ShowConcentPanel();
}

void ConcentController::ShowConcentPanel() {
    if (consentPanel) consentPanel->SetLive(true);
}

// Both references may be unset: a missing panel or privacy component is skipped, and the
// acceptance is still saved.
void ConcentController::OnClickAcceptButton() {
    SetConsentFormShown(true);
    if (consentPanel) consentPanel->SetLive(false);
    if (implementPrivacySettings) implementPrivacySettings->Initialize();
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<ConcentController>("ConcentController")
        .Field("consentPanel", &ConcentController::consentPanel)
        .Field("implementPrivacySettings", &ConcentController::implementPrivacySettings)
        .Property("ConsentFormShown",
                  [](const ConcentController&) { return ConcentController::ConsentFormShown(); })
        .Method("ShowConcentPanel", &ConcentController::ShowConcentPanel)
        .Method("OnClickAcceptButton", &ConcentController::OnClickAcceptButton)
        .Register();
}  // namespace

}  // namespace bt
