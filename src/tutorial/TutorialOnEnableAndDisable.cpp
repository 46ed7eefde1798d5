#include "tutorial/TutorialOnEnableAndDisable.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {

void TutorialOnEnableAndDisable::OnEnable() {
    for (auto& o : objectsToTurnOff) {
        if (o) o->SetActive(false);
    }
    for (auto& o : objectsToTurnOn) {
        if (o) o->SetActive(true);
    }
}

void TutorialOnEnableAndDisable::OnDisable() {
    for (auto& o : objectsToTurnOn) {
        if (o) o->SetActive(false);
    }
    for (auto& o : objectsToTurnOff) {
        if (o) o->SetActive(turnOnAfter);
    }
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<TutorialOnEnableAndDisable>("TutorialOnEnableAndDisable")
        .Field("objectsToTurnOff", &TutorialOnEnableAndDisable::objectsToTurnOff)
        .Field("objectsToTurnOn", &TutorialOnEnableAndDisable::objectsToTurnOn)
        .Field("turnOnAfter", &TutorialOnEnableAndDisable::turnOnAfter)
        .Register();
}  // namespace

}  // namespace bt
