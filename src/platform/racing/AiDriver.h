#pragma once
// How the kit's AI drives a car along the positioning route: steer toward a point ahead on the
// route, slow down for the bends ahead within the AI speeds, back out when stuck and, when stuck
// again soon after, put the car back on the road. It only sets the car's input, so an AI car can
// go no faster than the same car driven by the player.

#include "platform/racing/AiConfig.h"

namespace bt {

class Vehicle;

class AiDriver {
  public:
    void Configure(const AiConfig& config) { config_ = config; }
    [[nodiscard]] const AiConfig& Config() const noexcept { return config_; }
    void Drive(Vehicle& car, float dt);  // one step

    bool mayReset = true;  // false: only ever steers and pedals (a coach's advice)

  private:
    AiConfig config_;
    float stuckTime_ = 0;
    float reverseTime_ = 0;
    float sinceReverse_ = 1e9f;
    float lane_ = 0;  // metres right of the route's centre line, kept from the start
    bool laneTaken_ = false;
};

}  // namespace bt
