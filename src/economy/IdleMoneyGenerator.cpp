/*
 * Computes the current income from a persisted base rate, shows it, and passes it to CashManager.
 * Update combines the base with the double-income timer and the tap intensities that
 * ClickPerSecond publishes, which also set the label's colour and place. Upgrades change the
 * persisted base, never the computed rate. Two one-off payments, for time away and for a finished
 * race, share one label and go through ShowGained before the cash is added.
 */
#include "economy/IdleMoneyGenerator.h"

#include "economy/RvsController.h"

#include <algorithm>

#include "economy/ClickPerSecond.h"
#include "economy/RvsController.h"
#include "foundation/BoardServices.h"
#include "foundation/CashManager.h"
#include "foundation/MatchHandOver.h"
#include "foundation/TutorialSteps.h"
#include "foundation/Utilities.h"
#include "platform/audio/SoundEffects.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Random.h"
#include "platform/ui/Text.h"

namespace bt {

// --- persisted

double IdleMoneyGenerator::MinimumRevenue() {
    return kMinimumRevenue.Get();
}
void IdleMoneyGenerator::SetMinimumRevenue(double value) {
    kMinimumRevenue.Set(value);
}
// The timer is RvsController's; this class reads it and has no setter for it.
float IdleMoneyGenerator::IncomeX2Timer() {
    return RvsController::IncomeX2Timer();
}
// The race amount and its completion flag are stored under MatchHandOver's keys, so changes made
// here are seen by whatever else uses those keys.
double IdleMoneyGenerator::DollarGainedFromRace() {
    return MatchHandOver::kDollarGainedFromRace.Get();
}
void IdleMoneyGenerator::SetDollarGainedFromRace(double value) {
    MatchHandOver::kDollarGainedFromRace.Set(value);
}
bool IdleMoneyGenerator::IsRaceCompletedForDollarGainedFromRace() {
    return MatchHandOver::kIsRaceCompletedForDollarGainedFromRace.Get();
}
void IdleMoneyGenerator::SetIsRaceCompletedForDollarGainedFromRace(bool value) {
    MatchHandOver::kIsRaceCompletedForDollarGainedFromRace.Set(value);
}

// --- operations

void IdleMoneyGenerator::UpdateRevenueGeneration(bool jump) {
    if (jump) {
        SetMinimumRevenue(kFreeUpgradeRevenue);
        return;
    }
    double revenue = MinimumRevenue();
    double fraction = Random::Range(revenueIncreaseRateMinimum, revenueIncreaseRateMaximum);
    SetMinimumRevenue(Utilities::AddMoney(revenue, revenue * fraction));
}

// Gives the sound and the label but adds no cash; both callers pay the amount themselves. The
// label is made live here because ShowDollarGainedFromRaceText may have hidden it.
void IdleMoneyGenerator::ShowGained(double amount) {
    SoundEffects::Play("coin");
    if (Text* text = dollarGainedFromRaceText.Get()) {
        text->sceneObject().SetLive(true);
        text->SetText(Utilities::CashFormatter(amount, true, "F2") + "+");
    }
}

// CashRewardController clears its stored claim before it calls this, so a claim that was paid is
// not paid again at the next start.
void IdleMoneyGenerator::ShowDollarGainedFromIdleWait(double cashToGive) {
    ShowGained(cashToGive);
    if (CashManager* cash = CashManager::Instance.Get()) cash->AddReward(cashToGive);
}

void IdleMoneyGenerator::ShowDollarGainedFromRaceText() {
    // The flag, not the amount, decides whether a race is owed. Without it the shared label is
    // hidden, including one that an offline payment raised shortly before.
    if (!IsRaceCompletedForDollarGainedFromRace()) {
        if (Text* text = dollarGainedFromRaceText.Get()) text->sceneObject().SetLive(false);
        return;
    }
    double amount = DollarGainedFromRace();
    ShowGained(amount);
    if (CashManager* cash = CashManager::Instance.Get()) cash->AddReward(amount);
    // Clearing the flag makes this a single payment; the amount itself stays stored, so a second
    // call would pay it again if the flag were still set.
    SetIsRaceCompletedForDollarGainedFromRace(false);
}

// --- lifecycle

void IdleMoneyGenerator::Awake() {
    Instance = this;
}

void IdleMoneyGenerator::Start() {
    // Called by name, so the text must match the method name registered at the end of the file.
    CallLater("ShowDollarGainedFromRaceText", 1);
}

// Moves the label on a straight line between two marker objects: t = 0 puts it on the first, 1 on
// the second. With offsets of 0 and 100, t = 0.25 gives 25. If the label or a marker is missing it
// stays where it is.
void IdleMoneyGenerator::PlaceRevenueText(float t) {
    Text* text = currentRevenueText.Get();
    SceneObject* from = currentRevenueTextInit.Get();
    SceneObject* to = currentRevenueTextEnd.Get();
    if (!text || !from || !to) return;
    SceneObject& label = text->sceneObject();
    // A label on a canvas is laid out by its rectangle, a label in the world by its position.
    if (label.widgetRect() && from->widgetRect() && to->widgetRect()) {
        Vector2 a = from->widgetRect()->anchorOffset, b = to->widgetRect()->anchorOffset;
        label.widgetRect()->anchorOffset = a + (b - a) * t;
        return;
    }
    Vector3 a = from->transform().position(), b = to->transform().position();
    label.transform().SetPosition(a + (b - a) * t);
}

void IdleMoneyGenerator::Update() {
    double base = MinimumRevenue();
    // The doubling changes a local copy, so the persisted rate is untouched and the boost ends
    // with its timer.
    if (IncomeX2Timer() > 0) base = 2 * base;
    float t = std::clamp(ClickPerSecond::TapsPerSecondRange, 0.0f, 1.0f);
    // Tapping adds up to one more base on top. A stored rate of 100 with the timer running becomes
    // 200, and at t = 0.5 the result is 300; the ceiling is four times the stored rate.
    currentRevenue = base + (2 * base - base) * t;
    if (Text* text = currentRevenueText.Get()) {
        revenueCaption_.Show(text, currentRevenue, true, "F2", {}, " / s");
        text->color = LerpColor(minimumRevenueColor, maximumRevenueColor, t);
    }
    // Position follows the scenery intensity while amount and colour follow the income one, so the
    // label can move at a different pace from the number.
    PlaceRevenueText(std::clamp(ClickPerSecond::TapsPerSecondRangeForEnvironment, 0.0f, 1.0f));

    int step = BoardServices::TutorialStep();
    // In the other tutorial steps the label keeps updating but no income is added.
    if (step == TutorialSteps::kTap || step >= TutorialSteps::kFreePlay) {
        if (CashManager* cash = CashManager::Instance.Get()) cash->AddCash(currentRevenue);
    }
}

namespace {
// Properties with a second function can be written, and such a write goes straight to the
// persisted value. IncomeX2Timer has just a getter and is read-only here.
[[maybe_unused]] const bool kRegistered =
    Reflect<IdleMoneyGenerator>("IdleMoneyGenerator")
        .Field("dollarGainedFromRaceText", &IdleMoneyGenerator::dollarGainedFromRaceText)
        .Field("revenueIncreaseRateMinimum", &IdleMoneyGenerator::revenueIncreaseRateMinimum)
        .Field("revenueIncreaseRateMaximum", &IdleMoneyGenerator::revenueIncreaseRateMaximum)
        .Field("currentRevenue", &IdleMoneyGenerator::currentRevenue)
        .Field("currentRevenueText", &IdleMoneyGenerator::currentRevenueText)
        .Field("currentRevenueTextInit", &IdleMoneyGenerator::currentRevenueTextInit)
        .Field("currentRevenueTextEnd", &IdleMoneyGenerator::currentRevenueTextEnd)
        .Field("minimumRevenueColor", &IdleMoneyGenerator::minimumRevenueColor)
        .Field("maximumRevenueColor", &IdleMoneyGenerator::maximumRevenueColor)
        .Property(
            "MinimumRevenue",
            [](const IdleMoneyGenerator&) { return IdleMoneyGenerator::MinimumRevenue(); },
            [](IdleMoneyGenerator&, double v) { IdleMoneyGenerator::SetMinimumRevenue(v); })
        .Property("IncomeX2Timer",
                  [](const IdleMoneyGenerator&) { return IdleMoneyGenerator::IncomeX2Timer(); })
        .Property(
            "DollarGainedFromRace",
            [](const IdleMoneyGenerator&) { return IdleMoneyGenerator::DollarGainedFromRace(); },
            [](IdleMoneyGenerator&, double v) { IdleMoneyGenerator::SetDollarGainedFromRace(v); })
        .Property(
            "IsRaceCompletedForDollarGainedFromRace",
            [](const IdleMoneyGenerator&) {
                return IdleMoneyGenerator::IsRaceCompletedForDollarGainedFromRace();
            },
            [](IdleMoneyGenerator&, bool v) {
                IdleMoneyGenerator::SetIsRaceCompletedForDollarGainedFromRace(v);
            })
        .Method("UpdateRevenueGeneration", &IdleMoneyGenerator::UpdateRevenueGeneration)
        .Method("ShowDollarGainedFromIdleWait", &IdleMoneyGenerator::ShowDollarGainedFromIdleWait)
        .Method("ShowDollarGainedFromRaceText", &IdleMoneyGenerator::ShowDollarGainedFromRaceText)
        .Register();
}  // namespace

}  // namespace bt
