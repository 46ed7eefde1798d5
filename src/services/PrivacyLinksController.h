#pragma once
// Opens the privacy policy and the terms of use in the browser.

#include <string>

#include "platform/runtime/Component.h"

namespace bt {

class PrivacyLinksController : public Component {
  public:
    // --- scene-file fields
    std::string termsOfUseLink;
    std::string privacyPolicyLink;

    void OnClickPrivacyPolicyLink();
    void OnClickTermsOfUseLink();
};

}  // namespace bt
