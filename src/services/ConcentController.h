#pragma once
// The first-run consent panel: shown until accepted once; accepting starts the adverts.

#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/SavedValue.h"

namespace bt {

class ImplementPrivacySettings;

class ConcentController : public Component {
  public:
    // --- scene-file fields
    Ref<SceneObject> consentPanel;
    Ref<ImplementPrivacySettings> implementPrivacySettings;

    // --- persisted: true once accepted
    static constexpr SavedFlag kConsentFormShown{"ConsentFormShown", false};
    [[nodiscard]] static bool ConsentFormShown();
    static void SetConsentFormShown(bool shown);

    // --- operations
    void ShowConcentPanel();
    void OnClickAcceptButton();

    void Start() override;
};

}  // namespace bt
