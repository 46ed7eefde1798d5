#pragma once
// How the kit's AI drives a car along the positioning route: steer toward a point ahead on its
// line, slow down for the bends ahead within the AI speeds, and mind the cars ahead in its path:
// move out to pass a slower one, or hold back behind it when there is no room, so it never
// pushes one along. Stuck, it backs out, and when stuck again soon after, puts the car back on
// the road. It only sets the car's input, so an AI car can go no faster than the same car
// driven by the player.
//
// Each AI car has its own skill (top speed, braking point, line), drawn from the seeded random
// numbers within a band, so rivals differ and the order changes from race to race. The
// player's autopilot drives with the middle of the band's skill.

#include <vector>

#include "platform/racing/AiConfig.h"
#include "platform/runtime/Math.h"

namespace bt {

class Vehicle;
class WaypointCircuit;

struct AiSkill {
    float topSpeed = 1;     // share of the AI's top speed
    float cornerSpeed = 1;  // share of the speed it takes a bend at
    float brakePoint = 1;   // share of the look-ahead it brakes for a bend over
    float line = 0;         // metres right of the route's centre line it keeps to

    // A rival's skill: each figure drawn from the seeded random numbers within its band.
    [[nodiscard]] static AiSkill Draw();
};

class AiDriver {
  public:
    AiDriver() { cars_.reserve(kRoomForCars); }  // the race's steps then allocate nothing
    AiDriver(const AiDriver& other) : AiDriver() { *this = other; }
    AiDriver& operator=(const AiDriver&) = default;
    void Configure(const AiConfig& config) { config_ = config; }
    [[nodiscard]] const AiConfig& Config() const noexcept { return config_; }
    void SetSkill(const AiSkill& skill) noexcept { skill_ = skill; }
    [[nodiscard]] const AiSkill& Skill() const noexcept { return skill_; }
    void Drive(Vehicle& car, float dt);  // one step
    // Past the finish it pulls over to its side of the road and stops there, out of the way.
    void SetFinished(bool finished) noexcept { finished_ = finished; }

    // Metres of road either side of the centre line the AI keeps to, and the sideways room
    // it keeps from a car it passes (centre to centre).
    static constexpr float kRoadReach = 4.0f;
    static constexpr float kPassReach = 5.5f;  // passing, it may go this wide
    static constexpr float kPassingRoom = 3.0f;
    static constexpr size_t kRoomForCars = 8;

    bool mayReset = true;  // false: only ever steers and pedals (a coach's advice)

  private:
    // The nearest car ahead in this car's path, if any (how far ahead along the route, its
    // speed, where), and the fastest this car may go for the cars ahead of it.
    struct Traffic {
        bool blocked = false;
        float gap = 0;           // metres along the route, centre to centre
        float speed = 0;         // metres per second
        float lateral = 0;       // metres right of the centre line
        float limit = 1e9f;      // metres per second
        bool alongside = false;  // a car beside it, too near: it keeps to keepLane
        float keepLane = 0;
        bool beside = false;  // a car level with it, either side
    };
    [[nodiscard]] Traffic LookAhead(Vehicle& car, WaypointCircuit& route, float distance,
                                    float lateral);
    [[nodiscard]] bool LaneIsClear(Vehicle& car, WaypointCircuit& route, float distance,
                                   float lane);
    // Backing out when stuck; true while it does (the input is set).
    [[nodiscard]] bool Unstick(Vehicle& car, float speed, float steer, float dt);

    AiConfig config_;
    AiSkill skill_;
    float stuckTime_ = 0;
    float reverseTime_ = 0;
    float sinceReverse_ = 1e9f;
    float lane_ = 0;  // metres right of the centre line it steers for now
    bool laneTaken_ = false;
    float passLane_ = 0;     // the lane it passes on
    float passingTime_ = 0;  // seconds it keeps to the passing lane
    float sinceStart_ = 0;
    bool finished_ = false;
    float sinceFinish_ = 0;
    std::vector<Vehicle*> cars_;  // the race's cars, kept room from step to step
};

}  // namespace bt
