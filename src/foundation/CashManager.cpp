#include "foundation/CashManager.h"

#include "foundation/Utilities.h"
#include "platform/audio/SoundEffects.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Log.h"

namespace bt {

double CashManager::CurrentCash() const {
    return kCurrentCash.Get();
}
void CashManager::SetCurrentCash(double cash) {
    kCurrentCash.Set(cash);
}

void CashManager::AddCash(double cashToAdd) {
    SetCurrentCash(
        Utilities::AddMoney(CurrentCash(), static_cast<double>(Time::frameSeconds()) * cashToAdd));
}

void CashManager::AddCashInstant(double cashToAdd) {
    SetCurrentCash(Utilities::AddMoney(CurrentCash(), cashToAdd));
}
void CashManager::RemoveCash(double cashToAdd) {
    SetCurrentCash(Utilities::AddMoney(CurrentCash(), -cashToAdd));
}
void CashManager::AddValue() {
    SetCurrentCash(Utilities::AddMoney(CurrentCash(), value));
}

void CashManager::AddReward(double amount) {
    AddCashInstant(amount);
    if (amount <= 0) return;
    // The window counts the label up to the new balance; the coins and the ticks go with it.
    counted_ = 0;
    nextTick_ = kTickSeconds;  // the reward's own sound plays first
    if (ParticleSystem* coins = rewardCoins.Get()) coins->Emit(kRewardCoins);
}

void CashManager::Awake() {
    Instance = this;
    // Play may take the balance below 0 (a removal the caller did not test), but a start
    // never finds it so: a negative stored balance is damaged and falls back to 0.
    if (double stored = CurrentCash(); stored < 0) {
        Log::Warning("save: \"" + std::string(kCurrentCash.Key()) + "\" holds " +
                     Utilities::DoubleToString(stored) + ", below 0; the balance starts at 0");
        SetCurrentCash(0);
    }
}

void CashManager::Update() {
    if (counted_ >= 0) {
        counted_ += Time::frameSeconds();
        if (counted_ >= nextTick_ && counted_ < kCountUpSeconds) {
            SoundEffects::Play("coin");
            nextTick_ += kTickSeconds;
        }
        if (counted_ >= kCountUpSeconds) counted_ = -1;
    }
    if (Text* label = currentCashText.Get())
        label->text = "$ " + Utilities::CashFormatter(CurrentCash(), false, "F2");
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<CashManager>("CashManager")
        .Field("currentCashText", &CashManager::currentCashText)
        .Field("value", &CashManager::value)
        .Field("rewardCoins", &CashManager::rewardCoins)
        .Property("CurrentCash", &CashManager::CurrentCash, &CashManager::SetCurrentCash)
        .Method("AddCash", &CashManager::AddCash)
        .Method("AddCashInstant", &CashManager::AddCashInstant)
        .Method("RemoveCash", &CashManager::RemoveCash)
        .Method("AddValue", &CashManager::AddValue)
        .Method("AddReward", &CashManager::AddReward)
        .Register();
}  // namespace

}  // namespace bt
