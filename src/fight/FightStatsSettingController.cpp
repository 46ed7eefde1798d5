/*
 * Works out both fighters' stats and writes them to the match store. SetStats maps each fitted
 * part's place in its list to a value between a minimum and a maximum, copies the three results to
 * the opponent, shifts each copy by a random amount and then fills the labels. The store is the
 * only place the results live: the rolls read their input from it and the labels read it back, so
 * the order of the steps in SetStats matters.
 */
#include "fight/FightStatsSettingController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/MatchHandOver.h"
#include "loadout/IdleCarConfigureController.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Random.h"
#include "platform/ui/Text.h"

namespace bt {

namespace {

// One roll: weaker on r below `weakerBelow` (subtract), else stronger (add); q splits each
// side into a small and a large band, both ends included.
struct RollBands {
    // Chance of the weaker side: r is drawn from 0 to 1, so 0.2 makes about one roll in five
    // weaker.
    float weakerBelow;
    int weakSmallLo, weakSmallHi, weakLargeLo, weakLargeHi;
    int strongSmallLo, strongSmallHi, strongLargeLo, strongLargeHi;
};

// The largest loss here is 19, so the smallest player hit power of 20 still leaves the opponent 1.
// Widening a weak band means raising the matching minimum in the header.
constexpr RollBands kHitPowerBands{0.2f, 5, 9, 15, 19, 5, 9, 15, 19};
// The largest loss of 49 leaves an opponent copied from the minimum health of 100 with 51.
constexpr RollBands kHealthBands{0.2f, 5, 19, 30, 49, 10, 19, 30, 39};
constexpr RollBands kAccuracyBands{0.08f, 5, 9, 15, 24, 10, 12, 5, 7};

// Random::Range leaves out its upper bound for whole numbers, so one is added to make hi a
// possible result.
int Inclusive(int lo, int hi) {
    return Random::Range(lo, hi + 1);
}

// Picks the side by r and the band by q, then draws the amount. A stored hit power of 40 with r
// 0.1 and q 0.7 loses 15 to 19 and ends at 21 to 25; with r 0.5 and q 0.3 it gains 5 to 9.
int Rolled(int stored, const RollBands& b, float r, float q) {
    if (r < b.weakerBelow) {
        return stored - (q < 0.5f ? Inclusive(b.weakSmallLo, b.weakSmallHi)
                                  : Inclusive(b.weakLargeLo, b.weakLargeHi));
    }
    return stored + (q < 0.5f ? Inclusive(b.strongSmallLo, b.strongSmallHi)
                              : Inclusive(b.strongLargeLo, b.strongLargeHi));
}

// Reads a stat through get, shifts it and writes it back through set, so the value to start from
// must already be stored. The two draws here choose the side and the band; a third, in Rolled,
// chooses the amount.
template <class Get, class Set>
void Roll(Get get, Set set, const RollBands& bands) {
    const float r = Random::Range(0.0f, 1.0f);
    const int stored = get();
    const float q = Random::Range(0.0f, 1.0f);
    set(Rolled(stored, bands, r, q));
}

void Show(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->SetText(text);
}

int Count(const std::vector<Ref<SceneObject>>& list) {
    return static_cast<int>(list.size());
}

}  // namespace

// With 20 to 60 and four parts, index 1 gives 20 + 40 * 0.25 = 30 and index 3 gives 50; the
// maximum itself needs an index equal to the count.
int FightStatsSettingController::StatFor(int minimum, int maximum, int index, int count) {
    float t = 0;
    if (count > 0)
        t = std::clamp(static_cast<float>(index) / static_cast<float>(count), 0.0f, 1.0f);
    const float value = static_cast<float>(minimum) + static_cast<float>(maximum - minimum) * t;
    return static_cast<int>(std::floor(value));
}

void FightStatsSettingController::SetStats() {
    IdleCarConfigureController* player = myPlayer.Get();
    // Without a player the index is -1 and the count 0, so StatFor gives the minimum for all three
    // stats.
    const int dumbIndex = player ? player->DumbBellsPartToIndex() : -1;
    const int capIndex = player ? player->CapPartToIndex() : -1;
    const int treadIndex = player ? player->TreadMillsPartToIndex() : -1;
    SetPlayerHitPower(StatFor(minimumHitPower, maximumHitPower, dumbIndex,
                              player ? Count(player->allDumbBells) : 0));
    SetPlayerHealthValue(
        StatFor(minimumHealth, maximumHealth, capIndex, player ? Count(player->allCaps) : 0));
    SetPlayerAccuracyValue(StatFor(minimumAccuracy, maximumAccuracy, treadIndex,
                                   player ? Count(player->allTreadMills) : 0));

    // The copy starts the opponent afresh from the player's values. Without it the rolls would
    // build on the last opponent's stats and drift further each time the panel opens.
    SetAiHitPower(PlayerHitPower());
    SetAiHealthValue(PlayerHealthValue());
    SetAiAccuracyValue(PlayerAccuracyValue());

    // The "much stronger" third band sits behind the weaker test and no roll can reach it,
    // so it is left out.
    Roll(&AiHitPower, &SetAiHitPower, kHitPowerBands);
    Roll(&AiHealthValue, &SetAiHealthValue, kHealthBands);
    Roll(&AiAccuracyValue, &SetAiAccuracyValue, kAccuracyBands);
    // Accuracy is a percentage and the roll can leave its range: 10 less 24 would be -14, and is
    // stored as 0.
    SetAiAccuracyValue(std::clamp(AiAccuracyValue(), 0, 100));

    // The labels read the store back, so they show the clamped values that the fight will use.
    Show(hitPowerText, std::to_string(PlayerHitPower()));
    Show(healthText, std::to_string(PlayerHealthValue()));
    Show(accuracyText, std::to_string(PlayerAccuracyValue()) + " %");
    Show(aiHitPowerText, std::to_string(AiHitPower()));
    Show(aiHealthText, std::to_string(AiHealthValue()));
    Show(aiAccuracyText, std::to_string(AiAccuracyValue()) + " %");
}

// This and the accessors below pass straight through to the store without a range check, so a
// caller must bring the value into range first, as SetStats does for accuracy.
int FightStatsSettingController::PlayerHitPower() {
    return MatchHandOver::kPlayerHitPower.Get();
}
void FightStatsSettingController::SetPlayerHitPower(int v) {
    MatchHandOver::kPlayerHitPower.Set(v);
}
int FightStatsSettingController::PlayerHealthValue() {
    return MatchHandOver::kPlayerHealthValue.Get();
}
void FightStatsSettingController::SetPlayerHealthValue(int v) {
    MatchHandOver::kPlayerHealthValue.Set(v);
}
int FightStatsSettingController::PlayerAccuracyValue() {
    return MatchHandOver::kPlayerAccuracyValue.Get();
}
void FightStatsSettingController::SetPlayerAccuracyValue(int v) {
    MatchHandOver::kPlayerAccuracyValue.Set(v);
}
int FightStatsSettingController::AiHitPower() {
    return MatchHandOver::kAiHitPower.Get();
}
void FightStatsSettingController::SetAiHitPower(int v) {
    MatchHandOver::kAiHitPower.Set(v);
}
int FightStatsSettingController::AiHealthValue() {
    return MatchHandOver::kAiHealthValue.Get();
}
void FightStatsSettingController::SetAiHealthValue(int v) {
    MatchHandOver::kAiHealthValue.Set(v);
}
int FightStatsSettingController::AiAccuracyValue() {
    return MatchHandOver::kAiAccuracyValue.Get();
}
void FightStatsSettingController::SetAiAccuracyValue(int v) {
    MatchHandOver::kAiAccuracyValue.Set(v);
}

namespace {
using F = FightStatsSettingController;
// The stat properties ignore the instance they are given, because the values are static: setting
// one through any instance changes the shared store.
[[maybe_unused]] const bool kRegistered =
    Reflect<F>("FightStatsSettingController")
        .Field("myPlayer", &F::myPlayer)
        .Field("hitPowerText", &F::hitPowerText)
        .Field("minimumHitPower", &F::minimumHitPower)
        .Field("maximumHitPower", &F::maximumHitPower)
        .Field("healthText", &F::healthText)
        .Field("minimumHealth", &F::minimumHealth)
        .Field("maximumHealth", &F::maximumHealth)
        .Field("accuracyText", &F::accuracyText)
        .Field("minimumAccuracy", &F::minimumAccuracy)
        .Field("maximumAccuracy", &F::maximumAccuracy)
        .Field("aiHitPowerText", &F::aiHitPowerText)
        .Field("aiHealthText", &F::aiHealthText)
        .Field("aiAccuracyText", &F::aiAccuracyText)
        .Property(
            "PlayerHitPower", [](const F&) { return F::PlayerHitPower(); },
            [](F&, int v) { F::SetPlayerHitPower(v); })
        .Property(
            "PlayerHealthValue", [](const F&) { return F::PlayerHealthValue(); },
            [](F&, int v) { F::SetPlayerHealthValue(v); })
        .Property(
            "PlayerAccuracyValue", [](const F&) { return F::PlayerAccuracyValue(); },
            [](F&, int v) { F::SetPlayerAccuracyValue(v); })
        .Property(
            "AiHitPower", [](const F&) { return F::AiHitPower(); },
            [](F&, int v) { F::SetAiHitPower(v); })
        .Property(
            "AiHealthValue", [](const F&) { return F::AiHealthValue(); },
            [](F&, int v) { F::SetAiHealthValue(v); })
        .Property(
            "AiAccuracyValue", [](const F&) { return F::AiAccuracyValue(); },
            [](F&, int v) { F::SetAiAccuracyValue(v); })
        .Method("SetStats", &F::SetStats)
        .Register();
}  // namespace

}  // namespace bt
