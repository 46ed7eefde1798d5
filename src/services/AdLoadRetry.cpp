/*
 * Requests full-screen adverts and spaces out the attempts after failures. The client's answer
 * ends either in Failed, which queues the owner's retry method by name, or in Succeeded, after
 * which the advert goes to the owner.
 */
#include "services/AdLoadRetry.h"

#include <cmath>

#include "platform/ads/AdsClient.h"
#include "platform/services/Log.h"

namespace bt {

// The exponent grows before it is used: with step 1 the waits are 2, 4, then 8 seconds.
void AdLoadRetry::Failed(Component& owner) {
    exponent_ += step_;
    try {
        owner.CallLater(retryMethod_, std::pow(2.0f, exponent_));
    } catch (...) {
        if (unscheduled_) Log::Error(unscheduled_);
    }
}

void AdLoadRetry::LoadFullScreen(Component& owner, AdFormat format, const std::string& adUnitId,
                                 std::shared_ptr<FullScreenAd>& held, const Lines& lines,
                                 std::function<void()> failed, Loaded loaded) {
    if (held) {
        held->Destroy();
        held.reset();
    }
    Log::Info(lines.loading);
    // This helper is a member of `owner`, so it lives exactly as long as `owner` does.
    Ref<Component> alive(&owner);
    AdsClient::Get().Load(
        format, adUnitId, AdLoadOptions{},
        [this, alive, lines, failed = std::move(failed), loaded = std::move(loaded)](
            std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
            // The answer may come after the owner, and this helper with it, is gone, so no member
            // may be touched before this test.
            if (!alive) return;
            if (!ad || error) {
                Log::Error(lines.failed + (error ? error->GetMessage() : std::string("no advert")));
                if (failed) failed();
                Failed(*alive);
                return;
            }
            Succeeded();
            Log::Info(lines.loaded + ad->GetFillInfo().ToString());
            loaded(std::move(ad));
        });
}

}  // namespace bt
