/*
 * Shows a rating prompt while a saved flag is 1. ShowRateUs tests the flag, and both click
 * handlers write 0 to it, so after either answer a later ShowRateUs does nothing.
 */
#include "services/RateUsController.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/store/SaveStore.h"

namespace bt {

// The default of 1 makes a save without this key count as unanswered; a stored value other than 1
// keeps the prompt away.
bool RateUsController::ShowRateUsCheck() {
    return SaveStore::GetInt("ShowRateUsCheck", 1) == 1;
}
void RateUsController::SetShowRateUsCheck(bool show) {
    SaveStore::SetInt("ShowRateUsCheck", show ? 1 : 0);
}

void RateUsController::ShowRateUs() {
    if (ShowRateUsCheck() && body) body->SetActive(true);
}

// Putting it off counts as an answer too: the flag is cleared just as it is after a visit to the
// store.
void RateUsController::OnClickLaterBtn() {
    SetShowRateUsCheck(false);
    gameObject().SetActive(false);
}

void RateUsController::OnClickRateUsBtn() {
    Application::OpenURL(kStoreLink);
    SetShowRateUsCheck(false);
    gameObject().SetActive(false);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<RateUsController>("RateUsController")
        .Field("body", &RateUsController::body)
        .Property("ShowRateUsCheck",
                  [](const RateUsController&) { return RateUsController::ShowRateUsCheck(); })
        .Method("ShowRateUs", &RateUsController::ShowRateUs)
        .Method("OnClickLaterBtn", &RateUsController::OnClickLaterBtn)
        .Method("OnClickRateUsBtn", &RateUsController::OnClickRateUsBtn)
        .Register();
}  // namespace

}  // namespace bt
