/*
 * Picks which of five scene objects, and which matching label, is live from the completed-race
 * counter. Start does this once: it reads the counter, turns it into a band from 0 to 4 through
 * EnvironmentFor, and switches two parallel lists, so a later change of the counter shows only
 * when Start runs again.
 */
#include "match/EnvironmentController.h"

#include "fight/RaceManager.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/store/SaveStore.h"

namespace bt {

int EnvironmentController::NumberOfRacesUserHasCompleted() {
    return RaceManager::NumberOfRacesUserHasCompleted();
}

int EnvironmentController::EnvironmentFor(int counter, bool decrement) {
    // For counter 8 the index is 8, band 1, or with the decrement 7, band 0. Counter 40 with the
    // decrement gives 0 - 1 = -1, wrapped below to 39, band 4; counter 0 does the same.
    int index = counter % kCycle - (decrement ? 1 : 0);
    // The 40th, 80th... fight counts as the last of the ruins stage, as the merge scene's
    // stage text has it ("8-8").
    if (index < 0) index += kCycle;
    return index / kFightsPerEnvironment;
}

void EnvironmentController::Start() {
    const int band = EnvironmentFor(NumberOfRacesUserHasCompleted(), decrementTheNumber);
    // Both lists must keep the order of EnvironmentFor's results, since the position is compared
    // with the band.
    const Ref<SceneObject>* environments[] = {&grassEnvironment, &sandEnvironment, &snowEnvironment,
                                              &pyramidEnvironment, &ruinsEnvironment};
    const Ref<SceneObject>* labels[] = {&grassEnvironmentText, &sandEnvironmentText,
                                        &snowEnvironmentText, &pyramidEnvironmentText,
                                        &ruinsEnvironmentText};
    for (int i = 0; i < 5; ++i) {
        if (SceneObject* o = environments[i]->Get()) o->SetLive(i == band);
        if (SceneObject* o = labels[i]->Get()) o->SetLive(i == band);
    }
}

namespace {
using E = EnvironmentController;
[[maybe_unused]] const bool kRegistered =
    Reflect<E>("EnvironmentController")
        .Field("decrementTheNumber", &E::decrementTheNumber)
        .Field("grassEnvironment", &E::grassEnvironment)
        .Field("sandEnvironment", &E::sandEnvironment)
        .Field("snowEnvironment", &E::snowEnvironment)
        .Field("pyramidEnvironment", &E::pyramidEnvironment)
        .Field("ruinsEnvironment", &E::ruinsEnvironment)
        .Field("grassEnvironmentText", &E::grassEnvironmentText)
        .Field("sandEnvironmentText", &E::sandEnvironmentText)
        .Field("snowEnvironmentText", &E::snowEnvironmentText)
        .Field("pyramidEnvironmentText", &E::pyramidEnvironmentText)
        .Field("ruinsEnvironmentText", &E::ruinsEnvironmentText)
        .Property("NumberOfRacesUserHasCompleted",
                  [](const E&) { return E::NumberOfRacesUserHasCompleted(); })
        .Register();
}  // namespace

}  // namespace bt
