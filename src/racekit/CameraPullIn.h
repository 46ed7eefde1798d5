#pragma once
// Keeps a chase view out of the other cars: on the camera of a view, after the rig has moved,
// it tries the view's own place first and then places nearer the player's car and higher
// above it (aim kept on the car), and takes the first from which no other car covers more than
// `MaxScreenShare` of the screen. It moves in at once and eases back out only through places
// that stay clear, so a car crossing behind the player never fills the view.

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Ref.h"

namespace bt {

class Camera;
class SceneObject;
class Transform;
class Vehicle;

class CameraPullIn : public Component {
  public:
    CameraPullIn() = default;
    CameraPullIn(const CameraPullIn& other)
        : Component(other),
          MaxScreenShare(other.MaxScreenShare),
          ReleaseRate(other.ReleaseRate),
          FocusHeight(other.FocusHeight),
          FocusAhead(other.FocusAhead) {}

    // --- scene-file fields
    float MaxScreenShare = 0.08f;  // of the screen's area, per car
    float ReleaseRate = 1.5f;      // places per second when easing back out
    float FocusHeight = 0.8f;      // the view keeps its aim on a point this high above the road
    float FocusAhead = 6;          // and this far ahead of the car

    // Called by the race camera after it has moved: places this camera for the frame.
    void Apply();
    [[nodiscard]] float Place() const noexcept { return place_; }  // 0: the view's own place

    void Awake() override;

  private:
    // A perspective camera's lens: the half field of view's tangent, width over height, and
    // the near plane's distance.
    struct Lens {
        float tanHalfFov, aspect, nearZ;
    };
    // What the places tried in one frame share: the rig the camera hangs from stays where it
    // is while the camera moves, and so do the lens and the aim of the view's own place.
    struct Frame {
        glm::mat4 rigToWorld{1};
        Quaternion rigRotation{1, 0, 0, 0};
        bool hasCamera = false;
        Lens lens{0, 1, 0};
        float basePitch = 0;  // radians, of the view's own place
    };
    void BeginFrame();
    [[nodiscard]] float PitchTo(Vector3 at) const;
    void SetPlace(float place);
    [[nodiscard]] bool ClearAt(float place, float* worst = nullptr);

    Vector3 basePosition_{0, 0, 0};
    Quaternion baseRotation_{1, 0, 0, 0};
    float place_ = 0;
    Frame frame_;
    // The box around a car's drawn parts, in the car's frame; false when nothing is drawn.
    static bool DrawnBox(const SceneObject& car, Vector3& lo, Vector3& hi);
    // A box placed in the world: its low corner and its three edges from there.
    struct PlacedBox {
        Vector3 corner;
        Vector3 edges[3];
    };
    // The share of the screen covered by a box, given the view's map from the world into the
    // camera's frame (0 when it is behind the camera or off screen). Perspective views only.
    static float BoxShare(const glm::mat4& view, const Lens& lens, const PlacedBox& box);

    struct Box {
        Ref<Vehicle> car;
        Vector3 lo, hi;
        bool drawn;
    };
    [[nodiscard]] const Box* BoxOf(Vehicle& car);
    std::vector<Box> boxes_;  // every car seen so far

    // The other cars' boxes, placed once a frame: moving the camera moves no car.
    std::vector<PlacedBox> others_;
};

}  // namespace bt
