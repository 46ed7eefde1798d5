#pragma once
// The progress tracker on every race car: its distance along the positioning route (laps
// included, negative while behind the start line), the laps done, and the two finish
// notifications. The race rules mark the finish; this only measures.

#include "platform/runtime/Component.h"
#include "platform/signal/Signal.h"

namespace bt {

class Vehicle;

class PositioningCar : public Component {
  public:
    PositioningCar() = default;
    PositioningCar(const PositioningCar& other) : Component(other) {}

    // --- progress
    [[nodiscard]] float ProgressDistance() const noexcept { return progress_; }
    [[nodiscard]] int LapsDone(int lapsCount) const;  // whole laps, at most lapsCount
    [[nodiscard]] float RouteDistance() const noexcept { return routeDistance_; }  // 0..length
    void SetProgressDistance(float value) noexcept { progress_ = value; }          // tests, resets
    void Measure();  // takes the car's position now (FixedUpdate does it every step)

    // --- finish
    [[nodiscard]] bool IsFinished() const noexcept { return finished_; }
    [[nodiscard]] bool IsForceFinished() const noexcept { return forced_; }
    [[nodiscard]] float FinishTime() const noexcept { return finishTime_; }
    void Finish(float raceTime);       // raises OnFinishRaceAction once
    void ForceFinish(float raceTime);  // raises OnForceFinishRaceAction once
    Signal<> OnFinishRaceAction;
    Signal<> OnForceFinishRaceAction;

    [[nodiscard]] Vehicle* Car() const;

    void FixedUpdate() override;

  private:
    float progress_ = 0;
    float routeDistance_ = 0;
    bool measured_ = false;
    bool finished_ = false;
    bool forced_ = false;
    float finishTime_ = 0;
};

}  // namespace bt
