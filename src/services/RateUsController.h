#pragma once
// The rating prompt of the level-complete screen: shown until the player answers it once.

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/SceneObject.h"
#include "platform/store/SavedValue.h"

namespace bt {

class RateUsController : public Component {
  public:
    static constexpr const char* kStoreLink = "market://details?id=com.quorvantel.brisktide";

    Ref<SceneObject> body;  // the visible prompt

    // --- persisted: true (the default) while the prompt may show
    static constexpr SavedFlag kShowRateUsCheck{"ShowRateUsCheck", true};
    [[nodiscard]] static bool ShowRateUsCheck();
    static void SetShowRateUsCheck(bool show);

    void ShowRateUs();
    void OnClickLaterBtn();
    void OnClickRateUsBtn();
};

}  // namespace bt
