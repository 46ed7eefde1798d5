/*
 * Forwards each pause or resume to the client of the component's own world; the client ignores
 * repeats, so no previous state is kept here.
 */
#include "platform/ads/AppStateRelay.h"

#include "platform/ads/AdsClient.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {

void AppStateRelay::OnAppPause(bool paused) {
    world().Service<AdsClient>().NotifyAppState(paused ? AppState::Background
                                                       : AppState::Foreground);
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<AppStateRelay>("AppStateRelay").Register();
}  // namespace

}  // namespace bt
