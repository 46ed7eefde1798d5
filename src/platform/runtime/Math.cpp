/*
 * Converts between Euler angles in degrees and quaternions, and blends colours channel by channel
 * without clamping t.
 */
#include "platform/runtime/Math.h"

#include <cmath>

namespace bt {

Quaternion QuaternionFromEuler(Vector3 degrees) {
    Vector3 r = glm::radians(degrees);
    Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vector3 EulerFromQuaternion(const Quaternion& q) {
    // Inverse of y * x * z: pitch from the rotated forward axis, then yaw and roll.
    glm::mat3 m = glm::mat3_cast(q);
    float sinX = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would give NaN.
    sinX = std::fmax(-1.0f, std::fmin(1.0f, sinX));
    float x = std::asin(sinX);
    float y = 0, z = 0;
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so z stays 0 and y
        // takes the combined turn: x 90, y 50, z 20 comes back as 90, 30, 0.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    auto wrap = [](float rad) {
        float d = glm::degrees(rad);
        d = std::fmod(d, 360.0f);
        return d < 0 ? d + 360.0f : d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

Color LerpColor(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace bt
