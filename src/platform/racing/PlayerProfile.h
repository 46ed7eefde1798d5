#pragma once
// The player as the racing kit keeps them: nickname, chosen colour per car, the kit's own money
// (an integer, with a changed notification), scores, best time, distance driven, bought cars
// and tracks. Every value lives in the key-value store.

#include <string>
#include <string_view>

#include "platform/signal/Signal.h"

namespace bt {

class PlayerProfile {
  public:
    // --- keys
    static constexpr const char* kNickNameKey = "nn";
    static constexpr const char* kCarColorKey = "cci";  // followed by the car's name
    static constexpr const char* kMoneyKey = "RaceMoney";
    static constexpr const char* kTotalScoreKey = "RaceTotalScore";
    static constexpr const char* kBestScoreKey = "RaceBestScore";
    static constexpr const char* kBestTimeKey = "RaceBestTime";  // seconds; 0: none yet
    static constexpr const char* kDistanceKey = "RaceDistance";  // metres
    static constexpr const char* kBoughtCarKey = "RaceCarBought_";
    static constexpr const char* kBoughtTrackKey = "RaceTrackBought_";
    static constexpr const char* kWonTrackKey = "RaceTrackWon_";

    // --- nickname
    [[nodiscard]] static bool HasNickName();
    [[nodiscard]] static std::string NickName();  // "Player" until one is applied
    static void SetNickName(std::string_view name);

    // --- car colours
    [[nodiscard]] static int GetCarColorIndex(std::string_view carName);
    static void SetCarColorIndex(std::string_view carName, int index);

    // --- money
    [[nodiscard]] static int Money();
    static void SetMoney(int value);
    static void AddMoney(int amount);
    static bool TrySpend(int amount);                    // false, and nothing spent, when short
    [[nodiscard]] static Signal<int>& OnMoneyChanged();  // the new balance

    // --- records
    [[nodiscard]] static int TotalScore();
    [[nodiscard]] static int BestScore();
    [[nodiscard]] static float BestTime();
    [[nodiscard]] static float Distance();
    static void AddScore(int score);  // raises the total, and the best when beaten
    static void SubmitRaceTime(float seconds);
    static void AddDistance(float metres);

    // --- locks
    [[nodiscard]] static bool IsCarBought(std::string_view carName);
    static void SetCarBought(std::string_view carName);
    [[nodiscard]] static bool IsTrackBought(std::string_view trackName);
    static void SetTrackBought(std::string_view trackName);
    [[nodiscard]] static bool IsTrackWon(std::string_view trackName);
    static void SetTrackWon(std::string_view trackName);
};

}  // namespace bt
