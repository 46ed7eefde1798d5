/*
 * Keeps the balance in the save rather than in a member: each operation reads it through
 * CurrentCash, changes it and stores it through SetCurrentCash, and Update formats the stored
 * value for the label. There is thus no second copy to keep in step.
 */
#include "foundation/CashManager.h"

#include "foundation/Utilities.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

double CashManager::CurrentCash() const {
    return Utilities::GetDouble(kCurrentCashKey, 0);
}
void CashManager::SetCurrentCash(double cash) {
    Utilities::SetDouble(kCurrentCashKey, cash);
}

void CashManager::AddCash(double cashToAdd) {
    // The argument is a rate: 60 per second over a frame of 0.5 s adds 30. It suits calls made
    // each frame; single payments go through AddCashInstant.
    SetCurrentCash(CurrentCash() + static_cast<double>(Time::deltaTime()) * cashToAdd);
}

void CashManager::AddCashInstant(double cashToAdd) {
    SetCurrentCash(CurrentCash() + cashToAdd);
}
void CashManager::RemoveCash(double cashToAdd) {
    SetCurrentCash(CurrentCash() - cashToAdd);
}
void CashManager::AddValue() {
    SetCurrentCash(value + CurrentCash());
}

void CashManager::Awake() {
    Instance = this;
}

void CashManager::Update() {
    if (Text* label = currentCashText.Get())
        label->text = "$ " + Utilities::CashFormatter(CurrentCash(), false, "F2");
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<CashManager>("CashManager")
        .Field("currentCashText", &CashManager::currentCashText)
        .Field("value", &CashManager::value)
        .Property("CurrentCash", &CashManager::CurrentCash, &CashManager::SetCurrentCash)
        .Method("AddCash", &CashManager::AddCash)
        .Method("AddCashInstant", &CashManager::AddCashInstant)
        .Method("RemoveCash", &CashManager::RemoveCash)
        .Method("AddValue", &CashManager::AddValue)
        .Register();
}  // namespace

}  // namespace bt
