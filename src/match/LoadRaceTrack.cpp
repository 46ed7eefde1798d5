/*
 * Keeps Instance pointing at the most recently woken marker.
 */
#include "match/LoadRaceTrack.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {

void LoadRaceTrack::Awake() {
    Instance = this;
}

void LoadRaceTrack::OnDestroy() {
    // A newer marker may already have replaced this one, and its entry must stay.
    if (Instance.Get() == this) Instance.Reset();
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<LoadRaceTrack>("LoadRaceTrack").Register();
}  // namespace

}  // namespace bt
