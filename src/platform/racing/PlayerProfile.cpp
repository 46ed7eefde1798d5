#include "platform/racing/PlayerProfile.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/store/PlayerPrefs.h"

namespace bt {

namespace {
std::string Key(const char* prefix, std::string_view name) { return prefix + std::string(name); }
}  // namespace

bool PlayerProfile::HasNickName() { return PlayerPrefs::HasKey(kNickNameKey); }
std::string PlayerProfile::NickName() { return PlayerPrefs::GetString(kNickNameKey, "Player"); }
void PlayerProfile::SetNickName(std::string_view name) { PlayerPrefs::SetString(kNickNameKey, name); }

int PlayerProfile::GetCarColorIndex(std::string_view carName) {
    return PlayerPrefs::GetInt(Key(kCarColorKey, carName), 0);
}
void PlayerProfile::SetCarColorIndex(std::string_view carName, int index) {
    PlayerPrefs::SetInt(Key(kCarColorKey, carName), index);
}

int PlayerProfile::Money() { return PlayerPrefs::GetInt(kMoneyKey, 0); }

void PlayerProfile::SetMoney(int value) {
    PlayerPrefs::SetInt(kMoneyKey, value);
    OnMoneyChanged().Invoke(value);
}

void PlayerProfile::AddMoney(int amount) {
    // Saturate rather than wrap: the balance is a 32-bit store integer.
    long long next = static_cast<long long>(Money()) + amount;
    SetMoney(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
}

bool PlayerProfile::TrySpend(int amount) {
    if (amount < 0 || Money() < amount) return false;
    SetMoney(Money() - amount);
    return true;
}

Signal<int>& PlayerProfile::OnMoneyChanged() {
    static Signal<int> signal;
    return signal;
}

int PlayerProfile::TotalScore() { return PlayerPrefs::GetInt(kTotalScoreKey, 0); }
int PlayerProfile::BestScore() { return PlayerPrefs::GetInt(kBestScoreKey, 0); }
float PlayerProfile::BestTime() { return PlayerPrefs::GetFloat(kBestTimeKey, 0); }
float PlayerProfile::Distance() { return PlayerPrefs::GetFloat(kDistanceKey, 0); }

void PlayerProfile::AddScore(int score) {
    PlayerPrefs::SetInt(kTotalScoreKey, TotalScore() + score);
    if (score > BestScore()) PlayerPrefs::SetInt(kBestScoreKey, score);
}

void PlayerProfile::SubmitRaceTime(float seconds) {
    if (seconds <= 0) return;
    float best = BestTime();
    if (best <= 0 || seconds < best) PlayerPrefs::SetFloat(kBestTimeKey, seconds);
}

void PlayerProfile::AddDistance(float metres) {
    if (metres > 0) PlayerPrefs::SetFloat(kDistanceKey, Distance() + metres);
}

bool PlayerProfile::IsCarBought(std::string_view carName) {
    return PlayerPrefs::GetInt(Key(kBoughtCarKey, carName), 0) == 1;
}
void PlayerProfile::SetCarBought(std::string_view carName) {
    PlayerPrefs::SetInt(Key(kBoughtCarKey, carName), 1);
}
bool PlayerProfile::IsTrackBought(std::string_view trackName) {
    return PlayerPrefs::GetInt(Key(kBoughtTrackKey, trackName), 0) == 1;
}
void PlayerProfile::SetTrackBought(std::string_view trackName) {
    PlayerPrefs::SetInt(Key(kBoughtTrackKey, trackName), 1);
}
bool PlayerProfile::IsTrackWon(std::string_view trackName) {
    return PlayerPrefs::GetInt(Key(kWonTrackKey, trackName), 0) == 1;
}
void PlayerProfile::SetTrackWon(std::string_view trackName) {
    PlayerPrefs::SetInt(Key(kWonTrackKey, trackName), 1);
}

}  // namespace bt
