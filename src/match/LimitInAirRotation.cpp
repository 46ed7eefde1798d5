/*
 * Each physics step makes two passes over the body. The first damps the spin on the axes whose
 * correction rate, left in xDamp, yDamp or zDamp by the previous step, is at least 0.05 in size;
 * the second eases the Euler angles towards their ranges and updates those rates for the next
 * step. The damp and velocity fields are therefore state carried between steps, and the order of
 * the passes matters.
 */
#include "match/LimitInAirRotation.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeRegistry.h"
#include "racekit/BodyTilt.h"

namespace bt {

[[maybe_unused]] const bool kLimitInAirRotationRegistered =
    Reflect<LimitInAirRotation>("LimitInAirRotation")
        .Field("rb", &LimitInAirRotation::rb)
        .Field("rangeZ", &LimitInAirRotation::rangeZ)
        .Field("rangeY", &LimitInAirRotation::rangeY)
        .Field("rangeX", &LimitInAirRotation::rangeX)
        .Field("smooth", &LimitInAirRotation::smooth)
        .Field("smoothVelocity", &LimitInAirRotation::smoothVelocity)
        .Field("zDamp", &LimitInAirRotation::zDamp)
        .Field("yDamp", &LimitInAirRotation::yDamp)
        .Field("xDamp", &LimitInAirRotation::xDamp)
        .Field("zVelocity", &LimitInAirRotation::zVelocity)
        .Field("yVelocity", &LimitInAirRotation::yVelocity)
        .Field("xVelocity", &LimitInAirRotation::xVelocity)
        .Field("bodyTilt", &LimitInAirRotation::bodyTilt)
        .Method("CustomFixedUpdate", &LimitInAirRotation::CustomFixedUpdate)
        .Register();

namespace {
// Signed difference b - a, wrapped into -180..180.
float AngleBetween(float a, float b) {
    // fmod leaves a value strictly between -360 and 360, so one turn either way is enough: from
    // 350 to 10 gives -340, then 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// One step of a critically damped spring, with k approximating exp(-x). From 40 towards 30,
// starting at rest with smoothTime 0.3 and dt 0.02, it returns about 39.92 and leaves velocity
// near -7.8.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float result = target + (change + temp) * k;
    // Never past the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}
}  // namespace

float LimitInAirRotation::ClampAngle(float angle, float min, float max) {
    // k is the number of whole turns that brings the range's middle within 180 degrees of the
    // angle. For -30..30, an angle of 350 gives k = 1 and stays, as 330..390 holds it, while 320
    // becomes 330. The default rangeY spans two turns and so never limits the yaw.
    float k = std::floor((angle - ((min + max) * 0.5f - 180)) / 360);
    return std::clamp(angle, k * 360 + min, k * 360 + max);
}

float LimitInAirRotation::EaseAngleTowards(float current, float target, float& velocity,
                                           float smoothTime, float frameSeconds) {
    // Moves the target to the turn nearest the current angle: 350 towards 10 becomes 350 towards
    // 370, so the result may leave 0..360.
    target = current + AngleBetween(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, frameSeconds);
}

void LimitInAirRotation::Start() {
    rb.Reset(FindComponent<Rigidbody>());
    bodyTilt.Reset(FindComponent<BodyTilt>());
}

void LimitInAirRotation::CustomFixedUpdate() {
    Rigidbody* body = rb.Get();
    if (!body) return;
    const float step = Time::stepSeconds();
    // The spin is smoothed as the body reports it (rad/s): turned into degrees first, a spin
    // above pi rad/s would be pulled towards a whole turn instead of towards rest.
    Vector3 w = body->angularVelocity();
    if (std::abs(xDamp) >= 0.05f) w.x = EaseAngleTowards(w.x, 0, xVelocity, smoothVelocity, step);
    if (std::abs(yDamp) >= 0.05f) w.y = EaseAngleTowards(w.y, 0, yVelocity, smoothVelocity, step);
    if (std::abs(zDamp) >= 0.05f) {
        if (bodyTilt) bodyTilt->SetEnabled(false);
        w.z = EaseAngleTowards(w.z, 0, zVelocity, smoothVelocity, step);
    } else {
        if (bodyTilt) bodyTilt->SetEnabled(true);
        // Runs on every step in which the roll is not being corrected, so a constraint set
        // elsewhere does not last.
        body->constraints = 0;
    }
    body->SetAngularVelocity(w);

    Vector3 e = transform().eulerAngles();
    float z = EaseAngleTowards(e.z, ClampAngle(e.z, rangeZ.x, rangeZ.y), zDamp, smooth, step);
    float y = EaseAngleTowards(e.y, ClampAngle(e.y, rangeY.x, rangeY.y), yDamp, smooth, step);
    float x = EaseAngleTowards(e.x, ClampAngle(e.x, rangeX.x, rangeX.y), xDamp, smooth, step);
    Quaternion q = QuaternionFromEuler({x, y, z});
    // Only touch the pose when the correction moved it, so a car within range is left alone.
    if (std::abs(AngleBetween(e.x, x)) > 1e-4f || std::abs(AngleBetween(e.y, y)) > 1e-4f ||
        std::abs(AngleBetween(e.z, z)) > 1e-4f) {
        body->SetRotation(q);
    }
}

}  // namespace bt
