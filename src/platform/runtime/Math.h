#pragma once
// Vector, rotation and colour types shared by every layer.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bt {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // w, x, y, z; identity is Quaternion(1, 0, 0, 0)

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// Screen and UI rectangles: x, y of the lower left corner, then width and height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool Contains(Vector2 p) const noexcept {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    [[nodiscard]] Vector2 Center() const noexcept { return {x + width / 2, y + height / 2}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

[[nodiscard]] Quaternion QuaternionFromEuler(Vector3 degrees);   // z, then x, then y
[[nodiscard]] Vector3 EulerFromQuaternion(const Quaternion& q);  // degrees, each in [0, 360)
[[nodiscard]] Color LerpColor(const Color& a, const Color& b, float t);

}  // namespace bt
