/*
 * Hands one of two addresses, both filled in from scene data, to Application::OpenURL when the
 * matching click method runs.
 */
#include "services/PrivacyLinksController.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Application.h"

namespace bt {

void PrivacyLinksController::OnClickPrivacyPolicyLink() {
    Application::OpenURL(privacyPolicyLink);
}
void PrivacyLinksController::OnClickTermsOfUseLink() {
    Application::OpenURL(termsOfUseLink);
}

namespace {
// Registration happens as a side effect of initialising this constant. The strings are the
// registered names, so scene data that uses them depends on their spelling.
[[maybe_unused]] const bool kRegistered =
    Reflect<PrivacyLinksController>("PrivacyLinksController")
        .Field("termsOfUseLink", &PrivacyLinksController::termsOfUseLink)
        .Field("privacyPolicyLink", &PrivacyLinksController::privacyPolicyLink)
        .Method("OnClickPrivacyPolicyLink", &PrivacyLinksController::OnClickPrivacyPolicyLink)
        .Method("OnClickTermsOfUseLink", &PrivacyLinksController::OnClickTermsOfUseLink)
        .Register();
}  // namespace

}  // namespace bt
