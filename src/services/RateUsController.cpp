/*
 * Gates a rating prompt on one saved flag. ShowRateUs reveals the body only while the flag is
 * true, and both buttons write false, so after an answer later calls change nothing.
 */
#include "services/RateUsController.h"

#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Application.h"

namespace bt {

bool RateUsController::ShowRateUsCheck() {
    return kShowRateUsCheck.Get();
}
void RateUsController::SetShowRateUsCheck(bool show) {
    kShowRateUsCheck.Set(show);
}

void RateUsController::ShowRateUs() {
    // A missing body is skipped and leaves the flag true, so a later call can still show the
    // prompt.
    if (ShowRateUsCheck() && body) body->SetLive(true);
}

void RateUsController::OnClickLaterBtn() {
    SetShowRateUsCheck(false);
    sceneObject().SetLive(false);
}

void RateUsController::OnClickRateUsBtn() {
    Application::OpenURL(kStoreLink);
    SetShowRateUsCheck(false);
    sceneObject().SetLive(false);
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
