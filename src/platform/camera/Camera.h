#pragma once
// A camera looks along its object's +Z (forward), +Y up, as scene files place it. Screen points are
// in the game's logical pixels, 1080 x 1920, origin bottom left; viewport points run 0..1; in both
// z is the distance along the camera's forward axis.
//
// ViewMatrix() and ProjectionMatrix() map the world into OpenGL clip space: the view matrix
// turns the camera's +Z into GL's -Z, so the scene appears on screen as laid out in its file. That
// mirror means a triangle that is front-facing (clockwise) in the scene file is clockwise on screen
// too: draw with glFrontFace(GL_CW) when culling back faces.

#include <vector>

#include "platform/input/Screen.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ray.h"

namespace bt {

class Camera : public Component {
  public:
    static constexpr float kScreenWidth = 1080;
    static constexpr float kScreenHeight = 1920;

    // --- scene-file fields
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;  // draw order: lower first
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height, world units

    // --- cameras of the current world
    // The enabled camera on an active object tagged "ViewCamera", else the first enabled camera
    // on an active object, else null.
    [[nodiscard]] static Camera* current();
    [[nodiscard]] static std::vector<Camera*> allCameras();  // enabled and active, by depth
    static void allCameras(std::vector<Camera*>& out);  // the same into a list kept for its buffer

    // --- screen
    [[nodiscard]] static float aspect() noexcept { return kScreenWidth / pixelHeight(); }
    [[nodiscard]] static float pixelWidth() noexcept { return kScreenWidth; }
    // The logical screen's height now: 1920, or more on a tall phone (Screen).
    [[nodiscard]] static float pixelHeight() noexcept {
        return static_cast<float>(Screen::height());
    }

    // --- conversions
    // Starts on the near plane, through the screen point; the direction is normalised.
    [[nodiscard]] Ray RayThroughScreenPoint(Vector3 screen) const;
    [[nodiscard]] Ray ViewportPointToRay(Vector3 viewport) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;  // z: distance ahead
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // --- rendering (glm, right-handed GL clip space, depth -1..1)
    [[nodiscard]] glm::mat4 ViewMatrix() const;
    [[nodiscard]] glm::mat4 ProjectionMatrix() const;

    // --- lifecycle
    void OnEnable() override;
    void OnDisable() override;

  private:
    // Camera-space point (x right, y up, z forward) of a viewport point at distance z.
    [[nodiscard]] Vector3 ViewportToLocal(Vector3 viewport) const;
};

}  // namespace bt
