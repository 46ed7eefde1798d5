#pragma once
// Passes the fixed consent signals to the mediated networks, then starts the adverts.

#include "platform/runtime/Component.h"

namespace bt {

class AdsInitializer;

class ImplementPrivacySettings : public Component {
  public:
    static constexpr const char* kConsentString = "ebAjqjuoeNfsqlcuPqfsyf";

    Ref<AdsInitializer> adsInitializer;  // set in the scene file

    void Initialize();
    void Start() override;  // a consent given in an earlier run starts the adverts at once
};

}  // namespace bt
