/*
 * Maps the player's records onto keys of the store and keeps no values of its own, so a getter
 * reads the store and falls back to a default when the key is missing. Per-car and per-track
 * values use a fixed prefix joined with the name, so a renamed car or track no longer finds its
 * stored state. Money changes go through SetMoney, which stores the balance before raising the
 * signal.
 */
#include "platform/racing/PlayerProfile.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/store/SaveStore.h"

namespace bt {

namespace {
std::string Key(const char* prefix, std::string_view name) {
    return prefix + std::string(name);
}
}  // namespace

bool PlayerProfile::HasNickName() {
    return SaveStore::HasKey(kNickNameKey);
}
std::string PlayerProfile::NickName() {
    return SaveStore::GetString(kNickNameKey, "Player");
}
void PlayerProfile::SetNickName(std::string_view name) {
    SaveStore::SetString(kNickNameKey, name);
}

int PlayerProfile::GetCarColorIndex(std::string_view carName) {
    return SaveStore::GetInt(Key(kCarColorKey, carName), 0);
}
void PlayerProfile::SetCarColorIndex(std::string_view carName, int index) {
    SaveStore::SetInt(Key(kCarColorKey, carName), index);
}

int PlayerProfile::Money() {
    return SaveStore::GetInt(kMoneyKey, 0);
}

void PlayerProfile::SetMoney(int value) {
    SaveStore::SetInt(kMoneyKey, value);
    OnMoneyChanged().Invoke(value);
}

void PlayerProfile::AddMoney(int amount) {
    // Saturate rather than wrap: the balance is a 32-bit store integer.
    long long next = static_cast<long long>(Money()) + amount;
    // The sum is made in 64 bits, so a balance of 2147483000 plus 1000 stops at 2147483647.
    SetMoney(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
}

bool PlayerProfile::TrySpend(int amount) {
    // A negative amount is refused because subtracting it would raise the balance. An amount equal
    // to the balance is allowed and leaves 0.
    if (amount < 0 || Money() < amount) return false;
    SetMoney(Money() - amount);
    return true;
}

Signal<int>& PlayerProfile::OnMoneyChanged() {
    static Signal<int> signal;
    return signal;
}

int PlayerProfile::TotalScore() {
    return SaveStore::GetInt(kTotalScoreKey, 0);
}
int PlayerProfile::BestScore() {
    return SaveStore::GetInt(kBestScoreKey, 0);
}
float PlayerProfile::BestTime() {
    return SaveStore::GetFloat(kBestTimeKey, 0);
}
float PlayerProfile::Distance() {
    return SaveStore::GetFloat(kDistanceKey, 0);
}

void PlayerProfile::AddScore(int score) {
    SaveStore::SetInt(kTotalScoreKey, TotalScore() + score);
    if (score > BestScore()) SaveStore::SetInt(kBestScoreKey, score);
}

void PlayerProfile::SubmitRaceTime(float seconds) {
    if (seconds <= 0) return;
    float best = BestTime();
    // A stored 0 means no time yet. Without the first test no race time could ever replace it, as
    // no positive time is below 0.
    if (best <= 0 || seconds < best) SaveStore::SetFloat(kBestTimeKey, seconds);
}

void PlayerProfile::AddDistance(float metres) {
    if (metres > 0) SaveStore::SetFloat(kDistanceKey, Distance() + metres);
}

bool PlayerProfile::IsCarBought(std::string_view carName) {
    // Only a stored 1 counts as bought; a missing key reads as 0.
    return SaveStore::GetInt(Key(kBoughtCarKey, carName), 0) == 1;
}
void PlayerProfile::SetCarBought(std::string_view carName) {
    SaveStore::SetInt(Key(kBoughtCarKey, carName), 1);
}
bool PlayerProfile::IsTrackBought(std::string_view trackName) {
    return SaveStore::GetInt(Key(kBoughtTrackKey, trackName), 0) == 1;
}
void PlayerProfile::SetTrackBought(std::string_view trackName) {
    SaveStore::SetInt(Key(kBoughtTrackKey, trackName), 1);
}
bool PlayerProfile::IsTrackWon(std::string_view trackName) {
    return SaveStore::GetInt(Key(kWonTrackKey, trackName), 0) == 1;
}
void PlayerProfile::SetTrackWon(std::string_view trackName) {
    SaveStore::SetInt(Key(kWonTrackKey, trackName), 1);
}

}  // namespace bt
