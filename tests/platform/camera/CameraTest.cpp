// Cameras: screen and world conversions, the render matrices, and which camera is the main one.

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Checks the camera's conversions against each other instead of against stored results. For
// several poses, a screen point goes out to the world and back, the ray through it must hit the
// same world point, and the render matrices must agree with the viewport conversion. Plain tests
// then pin down the directions and the default lens with known numbers, and the choice of the main
// camera as cameras are tagged, disabled and destroyed. Screen points assume 1080 by 1920 pixels
// with y upward; their z is the depth from the camera.
void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
};

// Lets the test library print a pose by name in failure messages.
void PrintTo(const Pose& c, std::ostream* os) {
    *os << c.name;
}

class CameraPoses : public ::testing::TestWithParam<Pose> {
  protected:
    void SetUp() override {
        SceneObject* o = world.CreateObject("Camera");
        o->transform().localPosition = GetParam().position;
        o->transform().SetEulerAngles(GetParam().euler);
        camera = o->AttachComponent<Camera>();
        camera->fieldOfView = 50;
        camera->orthographic = GetParam().orthographic;
    }
    World world;
    Camera* camera = nullptr;
};

TEST_P(CameraPoses, ScreenAndWorldPointsRoundTrip) {
    for (Vector3 screen : {Vector3(540, 960, 10), Vector3(0, 0, 3), Vector3(1080, 1920, 50),
                           Vector3(100, 1500, 0.5f)}) {
        Vector3 world = camera->ScreenToWorldPoint(screen);
        // The allowed error grows with depth: 0.002 up to depth 1, but 0.1 at depth 50, where
        // float rounding weighs more.
        ExpectNear(camera->WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z));
        // The ray through that screen point passes through the world point.
        Ray ray = camera->RayThroughScreenPoint(screen);
        Vector3 toPoint = world - ray.origin;
        // Rays start on the near plane, so a point close to it may coincide with the origin.
        // Normalizing a zero vector would give NaN and fail the check for no reason.
        if (glm::length(toPoint) > 1e-3f) {
            EXPECT_NEAR(glm::dot(glm::normalize(toPoint), ray.direction), 1, 1e-4f);
        }
    }
}

TEST_P(CameraPoses, MatricesProjectLikeWorldToViewportPoint) {
    // Vectors are columns, so the view matrix on the right applies first: world to camera, then
    // camera to clip space.
    glm::mat4 viewProjection = camera->ProjectionMatrix() * camera->ViewMatrix();
    for (Vector3 viewport : {Vector3(0.5f, 0.5f, 5), Vector3(0.1f, 0.8f, 20), Vector3(1, 0, 2)}) {
        Vector3 world = camera->ViewportToWorldPoint(viewport);
        glm::vec4 clip = viewProjection * glm::vec4(world, 1);
        // Stops the test before the division below; a point in front of the camera has a positive
        // w.
        ASSERT_GT(clip.w, 0);
        Vector3 ndc = Vector3(clip) / clip.w;
        // Maps -1..1 to 0..1: a viewport x of 0.1 comes from -0.8.
        EXPECT_NEAR((ndc.x + 1) / 2, viewport.x, 1e-4f);
        EXPECT_NEAR((ndc.y + 1) / 2, viewport.y, 1e-4f);
        EXPECT_GT(ndc.z, -1);  // between the clip planes
        EXPECT_LT(ndc.z, 1);
    }
}

// Rotation about one axis can hide a wrong order of turns, so one pose combines all three. The
// orthographic pose covers rays that run parallel instead of spreading from a point.
INSTANTIATE_TEST_SUITE_P(
    Poses, CameraPoses,
    ::testing::Values(Pose{"Origin", {0, 0, 0}, {0, 0, 0}, false},
                      Pose{"TiltedBoardView", {0, 12, -8}, {55, 0, 0}, false},
                      Pose{"TurnedAndRolled", {3, -2, 7}, {10, 120, 15}, false},
                      Pose{"Orthographic", {1, 2, 3}, {30, 45, 0}, true}),
    [](const ::testing::TestParamInfo<Pose>& info) { return std::string(info.param.name); });

TEST(Camera, LooksAlongForwardWithAVerticalFieldOfView) {
    World world;
    SceneObject* o = world.CreateObject("Camera");
    o->transform().SetEulerAngles({0, 90, 0});  // forward is +X
    auto* camera = o->AttachComponent<Camera>();
    Ray centre = camera->RayThroughScreenPoint({540, 960, 0});
    ExpectNear(centre.direction, {1, 0, 0}, 1e-5f);
    ExpectNear(centre.origin, {0.3f, 0, 0}, 1e-5f);  // on the near plane
    // The top edge of the screen is half the field of view above the centre.
    Ray top = camera->RayThroughScreenPoint({540, 1920, 0});
    // No field of view is set here, so the expected 30 degrees also pins the default at 60.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, centre.direction))), 30, 1e-3f);
    EXPECT_GT(top.direction.y, 0);
    // Screen right is the camera's right: +X forward means right is -Z.
    Ray right = camera->RayThroughScreenPoint({1080, 960, 0});
    EXPECT_LT(right.direction.z, 0);
    // A point behind the camera has a negative depth.
    EXPECT_LT(camera->WorldToScreenPoint({-5, 0, 0}).z, 0);
}

TEST(Camera, MainIsTheTaggedActiveCameraElseTheFirstEnabled) {
    World world;
    // With no camera in the world the answer is null, which callers have to expect.
    EXPECT_EQ(Camera::current(), nullptr);
    SceneObject* a = world.CreateObject("A");
    auto* first = a->AttachComponent<Camera>();
    SceneObject* holder = world.CreateObject("Holder");
    SceneObject* b = world.CreateObject("B", &holder->transform());
    b->tag = "ViewCamera";
    auto* tagged = b->AttachComponent<Camera>();
    // The lower depth puts this camera first in the list although it was created second, so
    // creation order can't pass for sorting.
    tagged->depth = -1;
    EXPECT_EQ(Camera::current(), tagged);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{tagged, first}));  // by depth

    holder->SetLive(false);  // a view's holder switched off
    EXPECT_EQ(Camera::current(), first);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::current(), nullptr);
    // The other camera is still disabled, so the tagged one is the sole candidate again.
    holder->SetLive(true);
    EXPECT_EQ(Camera::current(), tagged);
    // Takes effect at once for this query: no step runs before the next check.
    world.Destroy(b);
    EXPECT_EQ(Camera::current(), nullptr);
}

}  // namespace
}  // namespace bt
