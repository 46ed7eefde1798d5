/*
 * Writes each consent call as one line of text in calls_, in call order. The setters differ only
 * in the network number and in how they spell their arguments; all of them go through Record, and
 * NetworkWasTold later searches the same lines by their prefix.
 */
#include "platform/ads/MediationConsent.h"

namespace bt {

namespace {
const char* Bool(bool b) {
    return b ? "true" : "false";
}
}  // namespace

void MediationConsent::Record(int network, const std::string& what) {
    calls_.push_back("network" + std::to_string(network) + "." + what);
}

void MediationConsent::SetDataUseConsent(DataUseConsent level) {
    Record(1, std::string("dataUseConsent=") +
                  (level == DataUseConsent::NonBehavioral ? "NonBehavioral" : "Behavioral"));
}

void MediationConsent::SetConsentGiven(bool consent) {
    Record(2, std::string("hasUserConsent=") + Bool(consent));
}
void MediationConsent::SetUnderAge(bool restricted) {
    Record(2, std::string("isAgeRestrictedUser=") + Bool(restricted));
}
void MediationConsent::SetNoDataSale(bool doNotSell) {
    Record(2, std::string("doNotSell=") + Bool(doNotSell));
}

// Gdpr, required, with the string "abc" is recorded as "network3.GDPR=required,abc".
void MediationConsent::SetPrivacyFramework(Framework framework, bool required,
                                           const std::string& consentString) {
    Record(3, std::string(framework == Framework::Gdpr ? "GDPR" : "CCPA") + "=" +
                  (required ? "required" : "not required") + "," + consentString);
}

void MediationConsent::SetConsentMetadata(const std::string& key, bool value) {
    Record(4, key + "=" + Bool(value));
}

void MediationConsent::SetConsent(bool consent) {
    Record(5, std::string("consent=") + Bool(consent));
}
void MediationConsent::SetMetadata(const std::string& key, const std::string& value) {
    Record(5, key + "=" + value);
}

// The map hands its entries over in key order, so equal dictionaries give equal lines. A length
// above 1 means something already follows the brace, so a comma is due: a=1 and b=2 become
// "consent={a:1,b:2}", and an empty map becomes "consent={}".
void MediationConsent::SetConsentDictionary(const std::map<std::string, std::string>& entries) {
    std::string text = "{";
    for (const auto& [k, v] : entries) text += (text.size() > 1 ? "," : "") + k + ":" + v;
    Record(6, "consent=" + text + "}");
}

// The dot belongs to the prefix: without it, asking for network 1 would also match a line starting
// "network10".
bool MediationConsent::NetworkWasTold(int network) const {
    std::string prefix = "network" + std::to_string(network) + ".";
    for (const auto& c : calls_) {
        if (c.starts_with(prefix)) return true;
    }
    return false;
}

}  // namespace bt
