/*
 * Switches two lists of objects when its own object is enabled and reverses that when it is
 * disabled. The decision to act is taken once, on enable, and kept in acted_ for the matching
 * disable.
 */
#include "tutorial/TutorialOnEnableAndDisable.h"

#include "platform/runtime/TypeRegistry.h"
#include "tutorial/TutorialManager.h"

namespace bt {

void TutorialOnEnableAndDisable::OnEnable() {
    // Stored, not asked again on disable: the answer can change while the checkpoint shows, for
    // example when the free upgrade is spent, and the objects would then stay switched.
    acted_ = onlyIfStepPlayed < 0 || TutorialManager::IsStepPlayed(onlyIfStepPlayed);
    if (!acted_) return;
    for (auto& o : objectsToTurnOff) {
        if (o) o->SetLive(false);
    }
    for (auto& o : objectsToTurnOn) {
        if (o) o->SetLive(true);
    }
}

void TutorialOnEnableAndDisable::OnDisable() {
    if (!acted_) return;
    acted_ = false;
    for (auto& o : objectsToTurnOn) {
        if (o) o->SetLive(false);
    }
    for (auto& o : objectsToTurnOff) {
        // With turnOnAfter false this switches them off again, so they end hidden even if other
        // code showed them meanwhile.
        if (o) o->SetLive(turnOnAfter);
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<TutorialOnEnableAndDisable>("TutorialOnEnableAndDisable")
        .Field("objectsToTurnOff", &TutorialOnEnableAndDisable::objectsToTurnOff)
        .Field("objectsToTurnOn", &TutorialOnEnableAndDisable::objectsToTurnOn)
        .Field("turnOnAfter", &TutorialOnEnableAndDisable::turnOnAfter)
        .Field("onlyIfStepPlayed", &TutorialOnEnableAndDisable::onlyIfStepPlayed)
        .Register();
}  // namespace

}  // namespace bt
