/*
 * Prepares both result windows as the component starts, then shows one of them when the turn loop
 * reports who won. The texts are written once in Start, so a later change of the part price or the
 * fight counter does not reach them. Rewards are only displayed here; no cash is added. Every
 * scene reference may be empty, and an empty one skips just its own step.
 */
#include "fight/RaceProgressUI.h"

#include <string>

#include "fight/RaceManager.h"
#include "foundation/ShopState.h"
#include "foundation/Utilities.h"
#include "platform/audio/SoundEffects.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace bt {

double RaceProgressUI::InitialPriceBuyPart() {
    return ShopState::kInitialPriceBuyPart.Get();
}

int RaceProgressUI::NumberOfRacesUserHasCompleted() {
    return RaceManager::NumberOfRacesUserHasCompleted();
}

void RaceProgressUI::Start() {
    if (Text* t = levelNo.Get())
        t->SetText("LEVEL " + std::to_string(NumberOfRacesUserHasCompleted()));
    if (SceneObject* o = levelCompleteUI.Get()) o->SetLive(false);
    if (SceneObject* o = levelFailUI.Get()) o->SetLive(false);
    // Read once, so both windows quote the same price: a part price of 100 gives 350 for a win and
    // about 35 for a loss.
    const double price = InitialPriceBuyPart();
    if (Text* t = levelCompleteUIRewardText.Get()) {
        t->SetText("Reward: " + Utilities::CashFormatter(price * kWinRewardFactor, true, "F2"));
    }
    if (Text* t = levelFailUIRewardText.Get()) {
        // Widening the float factor keeps its rounding, slightly under 0.35: a price of 1000 gives
        // about 349.999994 before formatting.
        t->SetText("Reward: " + Utilities::CashFormatter(
                                    price * static_cast<double>(kLossRewardFactor), true, "F2"));
    }
}

// Hides the other window as well, so one result at most is on show.
void RaceProgressUI::OnPlayerWonTheFight() {
    if (SceneObject* o = levelCompleteUI.Get()) o->SetLive(true);
    if (SceneObject* o = levelFailUI.Get()) o->SetLive(false);
    SoundEffects::Play("win_jingle");
    // Switches off this component's own object, last, once the window and the sound are dealt
    // with.
    sceneObject().SetLive(false);
}

void RaceProgressUI::OnPlayerLossTheFight() {
    if (SceneObject* o = levelFailUI.Get()) o->SetLive(true);
    if (SceneObject* o = levelCompleteUI.Get()) o->SetLive(false);
    SoundEffects::Play("lose");
    sceneObject().SetLive(false);
}

namespace {
using R = RaceProgressUI;
[[maybe_unused]] const bool kRegistered =
    Reflect<R>("RaceProgressUI")
        .Field("levelCompleteUI", &R::levelCompleteUI)
        .Field("levelCompleteUIRewardText", &R::levelCompleteUIRewardText)
        .Field("levelFailUI", &R::levelFailUI)
        .Field("levelFailUIRewardText", &R::levelFailUIRewardText)
        .Field("levelNo", &R::levelNo)
        .Property("InitialPriceBuyPart", [](const R&) { return R::InitialPriceBuyPart(); })
        .Property("NumberOfRacesUserHasCompleted",
                  [](const R&) { return R::NumberOfRacesUserHasCompleted(); })
        .Method("OnPlayerWonTheFight", &R::OnPlayerWonTheFight)
        .Method("OnPlayerLossTheFight", &R::OnPlayerLossTheFight)
        .Register();
}  // namespace

}  // namespace bt
