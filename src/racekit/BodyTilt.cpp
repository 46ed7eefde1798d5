/*
 * Turns the car's speed and slip angle into a roll of the body, recomputed from scratch every
 * frame with no smoothing. Update feeds the car's values to LeanFor and writes the result to Body.
 */
#include "racekit/BodyTilt.h"

#include <algorithm>

#include "platform/racing/Vehicle.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kBodyTiltRegistered =
    Reflect<BodyTilt>("BodyTilt")
        .Field("Body", &BodyTilt::Body)
        .Field("MaxAngle", &BodyTilt::MaxAngle)
        .Field("AngleVelocityMultiplier", &BodyTilt::AngleVelocityMultiplier)
        .Field("RearAngleVelocityMultiplier", &BodyTilt::RearAngleVelocityMultiplier)
        .Field("MaxTiltOnSpeed", &BodyTilt::MaxTiltOnSpeed)
        .Field("Angle", &BodyTilt::Angle)
        .Register();

void BodyTilt::Start() {
    // A car assigned beforehand is kept.
    if (!Car) Car.Reset(FindComponent<Vehicle>());
}

float BodyTilt::LeanFor(float speed, float a) const {
    float raw = 0;
    if (speed >= 1) {
        if (a > -90 && a < 90) {
            raw = -a * AngleVelocityMultiplier;
        } else {
            // In reverse the angle is measured from the car's tail: 170 becomes 350, wraps to -10,
            // and at 0.4 gives -4 degrees.
            float w = a + 180;
            while (w >= 180) w -= 360;
            while (w < -180) w += 360;
            raw = w * RearAngleVelocityMultiplier;
        }
    }
    // 3.6 converts m/s to km/h. At 30 km/h with a limit of 60 the lean is halved; a limit of 0 or
    // less disables the scaling.
    float factor = MaxTiltOnSpeed > 0 ? std::clamp(speed * 3.6f / MaxTiltOnSpeed, 0.0f, 1.0f) : 1;
    return std::clamp(raw * factor, -MaxAngle, MaxAngle);
}

void BodyTilt::Update() {
    Vehicle* car = Car.Get();
    if (!car) return;
    Angle = LeanFor(car->CurrentSpeed(), car->VelocityAngle());
    if (Body)
        Body->transform().localRotation = glm::angleAxis(glm::radians(Angle), Vector3(0, 0, 1));
}

}  // namespace bt
