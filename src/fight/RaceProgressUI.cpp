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
    if (GameObject* o = levelCompleteUI.Get()) o->SetActive(false);
    if (GameObject* o = levelFailUI.Get()) o->SetActive(false);
    const double price = InitialPriceBuyPart();
    if (Text* t = levelCompleteUIRewardText.Get()) {
        t->SetText("Reward: " + Utilities::CashFormatter(price * kWinRewardFactor, true, "F2"));
    }
    if (Text* t = levelFailUIRewardText.Get()) {
        t->SetText("Reward: " + Utilities::CashFormatter(
                                    price * static_cast<double>(kLossRewardFactor), true, "F2"));
    }
}

void RaceProgressUI::OnPlayerWonTheFight() {
    if (GameObject* o = levelCompleteUI.Get()) o->SetActive(true);
    if (GameObject* o = levelFailUI.Get()) o->SetActive(false);
    SoundEffects::Play("win_jingle");
    gameObject().SetActive(false);
}

void RaceProgressUI::OnPlayerLossTheFight() {
    if (GameObject* o = levelFailUI.Get()) o->SetActive(true);
    if (GameObject* o = levelCompleteUI.Get()) o->SetActive(false);
    SoundEffects::Play("lose");
    gameObject().SetActive(false);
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
