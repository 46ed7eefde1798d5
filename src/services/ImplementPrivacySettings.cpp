/*
 * Sends one fixed set of consent signals to the mediated ad networks and then starts the adverts.
 * Initialize is reached in two ways: from Start when the saved consent flag is already true, or
 * from the consent panel's accept button in the run where the player accepts.
 */
#include "services/ImplementPrivacySettings.h"

#include "platform/ads/AdsClient.h"
#include "platform/runtime/TypeRegistry.h"
#include "services/AdsInitializer.h"
#include "services/ConcentController.h"

namespace bt {

void ImplementPrivacySettings::Start() {
    if (ConcentController::ConsentFormShown()) Initialize();
}

void ImplementPrivacySettings::Initialize() {
    MediationConsent& networks = AdsClient::Get().consent();
    networks.SetDataUseConsent(MediationConsent::DataUseConsent::NonBehavioral);
    networks.SetConsentGiven(true);
    networks.SetUnderAge(false);
    networks.SetNoDataSale(true);
    networks.SetPrivacyFramework(MediationConsent::Framework::Gdpr, true, kConsentString);
    networks.SetPrivacyFramework(MediationConsent::Framework::Ccpa, true, kConsentString);
    networks.SetConsentMetadata("gdpr.consent", true);
    networks.SetConsentMetadata("privacy.consent", true);
    networks.SetConsent(true);
    networks.SetMetadata("do_not_sell", "true");
    networks.SetConsentDictionary({{"gdpr_consent_available", "true"}, {"gdpr", "1"}});
    // Must stay after the signals above, so that they are set before the adverts start. Without an
    // initializer the signals are still sent, but no adverts are started from here.
    if (adsInitializer) adsInitializer->CustomInitialized();
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<ImplementPrivacySettings>("ImplementPrivacySettings")
        .Field("adsInitializer", &ImplementPrivacySettings::adsInitializer)
        .Method("Initialize", &ImplementPrivacySettings::Initialize)
        .Register();
}  // namespace

}  // namespace bt
