#include "platform/ads/AppStateRelay.h"

#include "platform/ads/AdsClient.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {

void AppStateRelay::OnApplicationPause(bool paused) {
    world().Service<AdsClient>().NotifyAppState(paused ? AppState::Background : AppState::Foreground);
}

void AppStateRelay::OnApplicationFocus(bool focused) {
    world().Service<AdsClient>().NotifyAppState(focused ? AppState::Foreground : AppState::Background);
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<AppStateRelay>("AppStateRelay").Register();
}  // namespace

}  // namespace bt
