#include "services/AdsInitializer.h"

#include "platform/ads/AdsClient.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"
#include "services/AdController.h"

namespace bt {

void AdsInitializer::CustomInitialized() {
    if (adController) adController->LoadNextScene(4);
    // The facade, not this component, receives the report: the boot scene may be gone by then.
    Ref<AdController> controller = adController;
    AdsClient::Get().Initialize([controller](const InitializationStatus& status) {
        Log::Info(status.ToString());
        Log::Info("Initialized ");
        if (controller) controller->OnAdsInitialized();
    });
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<AdsInitializer>("AdsInitializer")
        .Field("adController", &AdsInitializer::adController)
        .Method("CustomInitialized", &AdsInitializer::CustomInitialized)
        .Register();
}  // namespace

}  // namespace bt
