// The chase camera never sits in another car: over a race and with a car parked where the
// view would be, no other car's box, seen by the race camera, covers a tenth of the screen.

#include <algorithm>
#include <array>

#include "platform/camera/Camera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/Vehicle.h"
#include "platform/visual/MeshRenderer.h"
#include "racekit/RaceFixture.h"

namespace bt::test {
namespace {

using ChaseCameraTest = RaceTest;

// The car's drawn parts as one box in the car's frame (primitive meshes around their centre).
void Extend(const Transform& car, const SceneObject& o, Vector3& lo, Vector3& hi, bool& any) {
    if (!o.liveInTree()) return;
    if (const auto* r = o.FindComponent<MeshRenderer>()) {
        Vector3 h = r->mesh == "Cylinder" || r->mesh == "Capsule" ? Vector3{0.5f, 1, 0.5f}
                                                                  : Vector3{0.5f, 0.5f, 0.5f};
        for (float x : {-h.x, h.x})
            for (float y : {-h.y, h.y})
                for (float z : {-h.z, h.z}) {
                    Vector3 p = car.InverseTransformPoint(o.transform().TransformPoint({x, y, z}));
                    lo = any ? glm::min(lo, p) : p;
                    hi = any ? glm::max(hi, p) : p;
                    any = true;
                }
    }
    for (const Transform* c : o.transform().children()) Extend(car, c->sceneObject(), lo, hi, any);
}

// Share of the screen under the box's projection; a box reaching behind the camera is cut at
// the near plane by sampling its edges finely.
float Coverage(const Camera& cam, const SceneObject& car) {
    Vector3 lo, hi;
    bool any = false;
    Extend(car.transform(), car, lo, hi, any);
    if (!any) return 0;
    float x0 = 2, x1 = -1, y0 = 2, y1 = -1;
    bool seen = false;
    for (int a = 0; a < 8; ++a) {
        for (int bit : {1, 2, 4}) {
            int b = a ^ bit;
            Vector3 pa{(a & 1) ? hi.x : lo.x, (a & 2) ? hi.y : lo.y, (a & 4) ? hi.z : lo.z};
            Vector3 pb{(b & 1) ? hi.x : lo.x, (b & 2) ? hi.y : lo.y, (b & 4) ? hi.z : lo.z};
            for (int k = 0; k <= 64; ++k) {
                Vector3 v = cam.WorldToViewportPoint(
                    car.transform().TransformPoint(pa + (pb - pa) * (k / 64.0f)));
                if (v.z < cam.nearClipPlane) continue;
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y),
                y1 = std::max(y1, v.y);
                seen = true;
            }
        }
    }
    if (!seen) return 0;
    return std::max(0.0f, std::min(x1, 1.0f) - std::max(x0, 0.0f)) *
           std::max(0.0f, std::min(y1, 1.0f) - std::max(y0, 0.0f));
}

float WorstOtherCar() {
    Camera* cam = Camera::current();
    if (!cam) return 1;
    float worst = 0;
    for (auto& ref : GameController::AllCars()) {
        if (ref.Get() != GameController::PlayerCar())
            worst = std::max(worst, Coverage(*cam, ref->sceneObject()));
    }
    return worst;
}

TEST_F(ChaseCameraTest, NoOtherCarFillsTheChaseViewOverARace) {
    UserControl::SetAutopilot(true);
    EnterQuickRace(3);
    for (int frame = 0; frame < 20; ++frame) {
        StepSeconds(frame < 4 ? 0.8f : 2.5f);  // the crowded grid first, then the race
        ASSERT_NE(Camera::current(), nullptr);
        EXPECT_LE(WorstOtherCar(), 0.1f) << "frame " << frame;
    }
}

TEST_F(ChaseCameraTest, ACarWhereTheViewWouldBePullsTheCameraIn) {
    EnterQuickRace(1);
    StepSeconds(1);
    Vehicle* player = GameController::PlayerCar();
    Vehicle* other = nullptr;
    for (auto& ref : GameController::AllCars()) {
        if (ref.Get() != player) other = ref.Get();
    }
    ASSERT_NE(other, nullptr);
    Transform& p = player->transform();
    // Behind the player, where the camera sits, and a little to each side.
    const std::array<Vector3, 5> spots = {
        {{0, 0, -7}, {0, 0, -5}, {1.5f, 0, -6}, {-2, 0, -8}, {0, 0, -9.5f}}};
    int frames = 0;
    for (const Vector3& spot : spots) {
        other->RB()->SetPosition(p.TransformPoint(spot));
        other->RB()->SetRotation(p.rotation());
        other->RB()->SetVelocity({0, 0, 0});
        other->transform().SetPosition(p.TransformPoint(spot));
        other->transform().SetRotation(p.rotation());
        for (int i = 0; i < 4; ++i, ++frames) {
            StepFrames(1);
            EXPECT_LE(WorstOtherCar(), 0.1f)
                << "a car at " << spot.x << ", " << spot.z << " behind";
        }
    }
    EXPECT_EQ(frames, 20);
}

}  // namespace
}  // namespace bt::test
