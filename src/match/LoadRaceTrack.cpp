/*
 * Puts the live match scene's object into two shared references and withdraws it on destruction.
 */
#include "match/LoadRaceTrack.h"

#include "platform/runtime/TypeRegistry.h"
#include "services/InterstitialAdController.h"

namespace bt {

void LoadRaceTrack::Awake() {
    Instance = this;
    InterstitialAdController::HeldBy = this;
}

void LoadRaceTrack::OnDestroy() {
    // Clears only its own entry, so a successor that has already registered stays.
    if (Instance.Get() == this) Instance.Reset();
    if (InterstitialAdController::HeldBy.Get() == this) InterstitialAdController::HeldBy.Reset();
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<LoadRaceTrack>("LoadRaceTrack").Register();
}  // namespace

}  // namespace bt
