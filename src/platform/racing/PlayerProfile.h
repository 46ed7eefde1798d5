#pragma once
// The player as the racing kit keeps them: nickname, chosen colour per car, the kit's own money
// (an integer, with a changed notification), scores, best time, distance driven, bought cars
// and tracks. Every value lives in the key-value store.

#include <string>
#include <string_view>

#include "platform/signal/Signal.h"
#include "platform/store/SavedValue.h"

namespace bt {

class PlayerProfile {
  public:
    // --- saved values
    static constexpr SavedString kNickName{"nn", "Player"};   // only its presence is tested
    static constexpr SavedIntPattern kCarColor{"cci{0}", 0};  // {0}: the car's name
    static constexpr SavedInt kMoney{"RaceMoney", 0};
    static constexpr SavedInt kTotalScore{"RaceTotalScore", 0};
    static constexpr SavedInt kBestScore{"RaceBestScore", 0};
    static constexpr SavedFloat kBestTime{"RaceBestTime", 0};  // seconds; 0: none yet
    static constexpr SavedFloat kDistance{"RaceDistance", 0};  // metres
    static constexpr SavedFlagPattern kBoughtCar{"RaceCarBought_{0}", false};
    static constexpr SavedFlagPattern kBoughtTrack{"RaceTrackBought_{0}", false};
    static constexpr SavedFlagPattern kWonTrack{"RaceTrackWon_{0}", false};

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
