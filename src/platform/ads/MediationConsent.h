#pragma once
// The consent setters of the six networks the advertising client mediates. Each network takes
// its consent in its own shape; the simulated client records what it was given, in order, so
// a test or the console can see that every network was told before the client started.

#include <map>
#include <string>
#include <vector>

namespace bt {

class MediationConsent {
  public:
    // --- network 1: a data-use consent level under the European rules
    enum class DataUseConsent { NonBehavioral, Behavioral };
    void SetDataUseConsent(DataUseConsent level);

    // --- network 2: three flags
    void SetConsentGiven(bool consent);
    void SetUnderAge(bool restricted);
    void SetNoDataSale(bool doNotSell);

    // --- network 3: privacy frameworks, each required or not, with a consent string
    enum class Framework { Gdpr, Ccpa };
    void SetPrivacyFramework(Framework framework, bool required, const std::string& consentString);

    // --- network 4: consent metadata entries
    void SetConsentMetadata(const std::string& key, bool value);

    // --- network 5: a consent flag and text metadata
    void SetConsent(bool consent);
    void SetMetadata(const std::string& key, const std::string& value);

    // --- network 6: a consent dictionary of texts
    void SetConsentDictionary(const std::map<std::string, std::string>& entries);

    // --- what was recorded, one line per call: "network2.hasUserConsent=true"
    [[nodiscard]] const std::vector<std::string>& Calls() const noexcept { return calls_; }
    [[nodiscard]] bool NetworkWasTold(int network) const;  // 1..6

  private:
    void Record(int network, const std::string& what);
    std::vector<std::string> calls_;
};

}  // namespace bt
