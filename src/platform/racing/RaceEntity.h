#pragma once
// The rules of one race, built with the race scene's controller (a RaceHost). The controller
// calls Update every frame. A car finishes when its progress covers every lap; the race ends
// when every car has finished, a while after the player has, or a while after every other car
// has (so an idle or lost player still gets a result). Cars still running then are finished by
// force, in their running order: they did not finish (DNF), and a player who did not is paid as
// last. At the end the results are filled, the player's profile is paid, and the host raises its
// end-of-game notification.
//
// BaseRaceEntity holds the shared rules; RaceEntity ranks by finish, DriftRaceEntity by drift
// score.

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/KeptComponent.h"
#include "platform/runtime/Ref.h"

namespace bt {

class RaceHost;
class Vehicle;
class PositioningCar;
class DriftRegimeSettings;

struct RaceResult {
    Ref<Vehicle> car;
    int gridIndex = 0;  // 0-based, in the host's car order
    bool isPlayer = false;
    int position = 0;     // 1-based
    float time = 0;       // seconds from the start to the finish
    bool forced = false;  // finished by force at the end of the race
    int score = 0;        // drift points (0 in a plain race)
    int prize = 0;        // kit money paid (the player's only)
};

class BaseRaceEntity {
  public:
    explicit BaseRaceEntity(RaceHost& host);
    virtual ~BaseRaceEntity() = default;

    // --- the frame
    void Update(float dt);

    // --- state
    [[nodiscard]] bool IsEnded() const noexcept { return ended_; }
    [[nodiscard]] float RaceTime() const noexcept { return raceTime_; }
    [[nodiscard]] const std::vector<RaceResult>& Results() const noexcept { return results_; }
    [[nodiscard]] int ScoreOf(int gridIndex) const;
    [[nodiscard]] virtual bool IsDrift() const noexcept { return false; }

    // --- tuning
    float waitAfterPlayerFinish = 30;   // seconds before the rest are finished by force
    float waitForPlayerAfterRest = 30;  // seconds the player has once every other car finished
    std::vector<int> prizes{1000, 600, 300, 100};  // by position; later places get the last / 2

    [[nodiscard]] int PrizeFor(int position) const;  // 1-based

  protected:
    virtual void Score(int gridIndex, Vehicle& car, float dt) {}
    // Final order: grid indices, winner first.
    [[nodiscard]] virtual std::vector<int> FinalOrder() const;

    Ref<RaceHost> host_;
    std::vector<int> finishOrder_;  // grid indices in the order they finished
    std::vector<float> scores_;
    std::vector<float> progressAtEnd_;
    std::vector<int> lastOrder_;  // running order by progress, for the rating notification

    // Room kept from frame to frame: the cars, their progress and their running order.
    std::vector<Vehicle*> frameCars_;
    std::vector<KeptComponent<PositioningCar>> trackers_;  // each grid place's, kept
    std::vector<float> frameProgress_;
    std::vector<int> frameOrder_;

  private:
    void End();

    float raceTime_ = 0;
    float playerFinishedAt_ = -1;
    float restFinishedAt_ = -1;  // when every car but the player's had finished
    bool ended_ = false;
    std::vector<RaceResult> results_;
};

class RaceEntity : public BaseRaceEntity {
  public:
    using BaseRaceEntity::BaseRaceEntity;
};

class DriftRaceEntity : public BaseRaceEntity {
  public:
    DriftRaceEntity(RaceHost& host, std::shared_ptr<const DriftRegimeSettings> regime);
    [[nodiscard]] bool IsDrift() const noexcept override { return true; }

  protected:
    void Score(int gridIndex, Vehicle& car, float dt) override;
    [[nodiscard]] std::vector<int> FinalOrder() const override;

  private:
    std::shared_ptr<const DriftRegimeSettings> regime_;
};

}  // namespace bt
