/*
 * Keeps the player's progress in the key-value store, with no copy held here: getters read the
 * store, and running totals are read, changed and written back. Changes to the balance go through
 * SetMoney, so its signal is raised with the new value whether money is added, spent or set.
 */
#include "platform/racing/PlayerProfile.h"

#include <algorithm>
#include <climits>
#include <string>

namespace bt {

bool PlayerProfile::HasNickName() {
    return kNickName.Stored();
}
std::string PlayerProfile::NickName() {
    return kNickName.Get();
}
void PlayerProfile::SetNickName(std::string_view name) {
    kNickName.Set(name);
}

int PlayerProfile::GetCarColorIndex(std::string_view carName) {
    // The index comes back as stored, with no check against the car's colour list.
    return kCarColor.At(carName).Get();
}
void PlayerProfile::SetCarColorIndex(std::string_view carName, int index) {
    kCarColor.At(carName).Set(index);
}

int PlayerProfile::Money() {
    return kMoney.Get();
}

void PlayerProfile::SetMoney(int value) {
    kMoney.Set(value);
    OnMoneyChanged().Invoke(value);
}

void PlayerProfile::AddMoney(int amount) {
    // Saturate rather than wrap: the balance is a 32-bit store integer.
    long long next = static_cast<long long>(Money()) + amount;
    // Holding 2147483000 and adding 1000 gives 2147484000, which is stored as 2147483647.
    SetMoney(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
}

bool PlayerProfile::TrySpend(int amount) {
    // A negative amount is refused because subtracting it would add money. On refusal nothing is
    // written and no signal is raised.
    if (amount < 0 || Money() < amount) return false;
    SetMoney(Money() - amount);
    return true;
}

Signal<int>& PlayerProfile::OnMoneyChanged() {
    static Signal<int> signal;
    return signal;
}

int PlayerProfile::TotalScore() {
    return kTotalScore.Get();
}
int PlayerProfile::BestScore() {
    return kBestScore.Get();
}
float PlayerProfile::BestTime() {
    return kBestTime.Get();
}
float PlayerProfile::Distance() {
    return kDistance.Get();
}

void PlayerProfile::AddScore(int score) {
    kTotalScore.Set(TotalScore() + score);
    if (score > BestScore()) kBestScore.Set(score);
}

void PlayerProfile::SubmitRaceTime(float seconds) {
    if (seconds <= 0) return;
    float best = BestTime();
    // A stored best of zero or less means no time yet, so the first valid time is taken; after
    // that only a shorter one replaces it.
    if (best <= 0 || seconds < best) kBestTime.Set(seconds);
}

void PlayerProfile::AddDistance(float metres) {
    // Zero and negative distances are ignored, so the total never shrinks here.
    if (metres > 0) kDistance.Set(Distance() + metres);
}

bool PlayerProfile::IsCarBought(std::string_view carName) {
    return kBoughtCar.At(carName).Get();
}
// Setting the flag again is harmless, and nothing here turns it off; the track flags work the same
// way.
void PlayerProfile::SetCarBought(std::string_view carName) {
    kBoughtCar.At(carName).Set(true);
}
bool PlayerProfile::IsTrackBought(std::string_view trackName) {
    return kBoughtTrack.At(trackName).Get();
}
void PlayerProfile::SetTrackBought(std::string_view trackName) {
    kBoughtTrack.At(trackName).Set(true);
}
bool PlayerProfile::IsTrackWon(std::string_view trackName) {
    return kWonTrack.At(trackName).Get();
}
void PlayerProfile::SetTrackWon(std::string_view trackName) {
    kWonTrack.At(trackName).Set(true);
}

}  // namespace bt
