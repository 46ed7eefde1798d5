// Ray casts against layer masks, triggers, bodies made of several colliders, and colliders that
// change between steps.

#include <functional>

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Casts rays at colliders and checks which one is hit, where, and at what distance. The scene
// tests share a camera and two boxes in line, so a filter that drops the near box shows up as a
// hit on the far one. Most of them change a collider and cast straight away, with no world step
// between, so queries have to see the current state of the objects. The shape tests build their
// own world and drop one ray on a single collider. A layer constant is a bit number and becomes a
// mask as 1 << layer.
constexpr int kNearLayer = 8;
constexpr int kFarLayer = 9;

// A camera at z = -10 looking along +Z at two boxes straight ahead: the near one at z = 0 on
// layer 8, the far one at z = 5 on layer 9.
class RaycastScene : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneObject* cam = world.CreateObject("Camera");
        cam->tag = "ViewCamera";
        cam->transform().localPosition = {0, 0, -10};
        camera = cam->AttachComponent<Camera>();
        nearBox = AddBox("Near", {0, 0, 0}, kNearLayer);
        farBox = AddBox("Far", {0, 0, 5}, kFarLayer);
    }

    // The box keeps its default size of 1 on each axis, which puts the front faces at z = -0.5 and
    // z = 4.5. The world owns the object; the returned pointer is just for the test to change and
    // compare.
    BoxCollider* AddBox(const char* name, Vector3 position, int layer) {
        SceneObject* o = world.CreateObject(name);
        o->layer = layer;
        o->transform().localPosition = position;
        return o->AttachComponent<BoxCollider>();
    }

    // Built from the camera on each call. The ray starts on the near clip plane and not at the
    // camera, so distances are measured from z = -10 + nearClipPlane.
    [[nodiscard]] Ray CentreRay() const {
        return camera->RayThroughScreenPoint(
            {Camera::kScreenWidth / 2, Camera::kScreenHeight / 2, 0});
    }

    World world;
    Camera* camera = nullptr;
    BoxCollider* nearBox = nullptr;
    BoxCollider* farBox = nullptr;
};

struct MaskCase {
    const char* name;
    int mask;
    int expectedLayer;  // -1: no hit
};

void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class RaycastMask : public RaycastScene, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMask, CentreRayHitsTheNearestColliderInTheMask) {
    const MaskCase& c = GetParam();
    RayHit hit;
    bool found = Physics::Raycast(CentreRay(), hit, Physics::kInfinity, c.mask);
    // A negative layer marks a case that expects no hit; hit is not read then.
    if (c.expectedLayer < 0) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    ASSERT_NE(hit.sceneObject(), nullptr);
    EXPECT_EQ(hit.sceneObject()->layer, c.expectedLayer);
    float face = c.expectedLayer == kNearLayer ? -0.5f : 4.5f;
    EXPECT_NEAR(hit.point.z, face, 1e-3f);
    // For the near box this is -0.5 + 10 - nearClipPlane, that is 9.5 less the near plane.
    EXPECT_NEAR(hit.distance, face - (-10 + camera->nearClipPlane), 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RaycastMask,
    ::testing::Values(MaskCase{"Both", (1 << kNearLayer) | (1 << kFarLayer), kNearLayer},
                      MaskCase{"FarOnly", 1 << kFarLayer, kFarLayer},
                      MaskCase{"NearOnly", 1 << kNearLayer, kNearLayer},
                      MaskCase{"Neither", 1 << 3, -1}, MaskCase{"Everything", ~0, kNearLayer}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// The near face is 9.5 from the camera and a little less from the ray's start, so 5 falls short
// and 9.5 reaches it. A maximum of 0 finds nothing, and so does a ray whose direction is zero.
TEST_F(RaycastScene, MaxDistanceStopsShortOfColliders) {
    RayHit hit;
    EXPECT_FALSE(Physics::Raycast(CentreRay(), hit, 5.0f));
    EXPECT_TRUE(Physics::Raycast(CentreRay(), hit, 9.5f));
    EXPECT_FALSE(Physics::Raycast(CentreRay(), hit, 0.0f));
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 0}}, hit));  // no direction
}

TEST_F(RaycastScene, TriggersAreHitUnlessLeftOut) {
    nearBox->isTrigger = true;
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit));
    EXPECT_EQ(hit.collider.Get(), nearBox);
    // The last argument leaves triggers out, so the ray passes through the near box to the far
    // one.
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit, Physics::kInfinity, ~0, false));
    EXPECT_EQ(hit.collider.Get(), farBox);
}

TEST_F(RaycastScene, DefaultMaskLeavesOutIgnoreRaycast) {
    // The default mask differs from ~0: it lacks this one layer, so the near box drops out without
    // any mask being passed.
    nearBox->sceneObject().layer = Physics::kIgnoreRaycastLayer;
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit));
    EXPECT_EQ(hit.collider.Get(), farBox);
}

TEST_F(RaycastScene, DisabledOrInactiveCollidersAreNotHitAndComeBack) {
    RayHit hit;
    nearBox->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit));
    EXPECT_EQ(hit.collider.Get(), farBox);
    nearBox->SetEnabled(true);
    // Here the whole object is switched off, not just its collider. Each box is then asked for
    // through its own layer's mask, so a hit on one cannot hide the state of the other.
    farBox->sceneObject().SetLive(false);
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit, Physics::kInfinity, 1 << kNearLayer));
    EXPECT_EQ(hit.collider.Get(), nearBox);
    EXPECT_FALSE(Physics::Raycast(CentreRay(), hit, Physics::kInfinity, 1 << kFarLayer));
}

TEST_F(RaycastScene, SeesCollidersMovedResizedAndRelayeredSinceTheLastStep) {
    // The step lets the world take in the colliders as they were first placed, so the changes that
    // follow test an update and not a first build. No step follows them: the rays themselves have
    // to see the new place, size and layer.
    world.Step(0.02f);
    nearBox->transform().localPosition = {0, 0, 2};
    nearBox->size = {1, 1, 3};  // now spans z 0.5 .. 3.5
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit, Physics::kInfinity, 1 << kNearLayer));
    EXPECT_NEAR(hit.point.z, 0.5f, 1e-3f);
    nearBox->sceneObject().layer = 4;
    EXPECT_FALSE(Physics::Raycast(CentreRay(), hit, Physics::kInfinity, 1 << kNearLayer));
    EXPECT_TRUE(Physics::Raycast(CentreRay(), hit, Physics::kInfinity, 1 << 4));
}

// The scale applies to the centre offset as well as to the size. Were the offset left at -1, the
// front face would be at -2 and not -3.
TEST_F(RaycastScene, ScaleAndCentreShapeTheCollider) {
    nearBox->center = {0, 0, -1};
    nearBox->transform().relativeScale = {2, 2, 2};  // centre at z -2, faces at -3 and -1
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit, Physics::kInfinity, 1 << kNearLayer));
    EXPECT_NEAR(hit.point.z, -3, 1e-3f);
}

// Both rays start within the near box, one at its centre and one off it, and have to go on to the
// far box instead of reporting a hit at distance 0.
TEST_F(RaycastScene, ARayStartingInsideAColliderDoesNotHitIt) {
    RayHit hit;
    for (Ray ray : {Ray{{0, 0, 0}, {0, 0, 1}}, Ray{{0.2f, 0.1f, -0.3f}, {0, 0, 1}}}) {
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_EQ(hit.collider.Get(), farBox);
    }
}

TEST_F(RaycastScene, RaycastAllListsEveryHitNearestFirst) {
    auto hits = Physics::RaycastAll(CentreRay());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider.Get(), nearBox);
    EXPECT_EQ(hits[1].collider.Get(), farBox);
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST_F(RaycastScene, HitsTheColliderOfABodyPartInTheMask) {
    // A body of two children on different layers: the hit names the child, not the body.
    SceneObject* root = world.CreateObject("Body");
    root->transform().localPosition = {0, 0, -5};
    // The body sits on the parent while the colliders sit on the children, so rigidbody() has to
    // find it up the hierarchy from the collider that was hit.
    auto* rb = root->AttachComponent<Rigidbody>();
    rb->isKinematic = true;
    SceneObject* front = world.CreateObject("Front", &root->transform());
    front->layer = 12;
    front->transform().localPosition = {0, 0, -1};
    auto* frontBox = front->AttachComponent<BoxCollider>();
    SceneObject* back = world.CreateObject("Back", &root->transform());
    back->layer = 13;
    back->transform().localPosition = {0, 0, 1};
    auto* backSphere = back->AttachComponent<SphereCollider>();

    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit, Physics::kInfinity, 1 << 12));
    EXPECT_EQ(hit.collider.Get(), frontBox);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.point.z, -6.5f, 1e-3f);
    // The front box lies between the camera and the sphere but is outside this mask, so the ray
    // passes it. The sphere's centre is at -5 + 1 = -4 and its radius 0.5, so it is met at -4.5;
    // the tolerance is looser for the round shape.
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit, Physics::kInfinity, 1 << 13));
    EXPECT_EQ(hit.collider.Get(), backSphere);
    EXPECT_NEAR(hit.point.z, -4.5f, 1e-2f);
}

TEST_F(RaycastScene, DestroyedCollidersLeaveTheWorld) {
    world.Destroy(&nearBox->sceneObject());
    // The step comes between Destroy and the ray, so the check holds for the frame after the
    // removal. nearBox must not be used from here on.
    world.Step(0.02f);
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(CentreRay(), hit));
    EXPECT_EQ(hit.collider.Get(), farBox);
}

struct ShapeCase {
    const char* name;
    // Adds the collider to an object already placed at y = 1 and may also change that object's
    // scale.
    std::function<void(SceneObject&)> build;
    float top;  // height of the shape's top above its object
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapeTops : public ::testing::TestWithParam<ShapeCase> {};

// The ray falls from y = 20 through the object's axis, so the hit must be at 1 + top with the
// normal straight up.
TEST_P(ShapeTops, DownwardRayMeetsTheTopOfTheShape) {
    World world;
    SceneObject* o = world.CreateObject("Shape");
    o->transform().localPosition = {0, 1, 0};
    GetParam().build(*o);
    RayHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 20, 0}, {0, -1, 0}}, hit));
    EXPECT_NEAR(hit.point.y, 1 + GetParam().top, 2e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTops,
    ::testing::Values(
        ShapeCase{"TallBox",
                  [](SceneObject& o) {
                      o.AttachComponent<BoxCollider>()->size = {1, 2, 1};
                  },
                  1.0f},
        ShapeCase{"FlatBox",
                  [](SceneObject& o) {
                      // A box with no height still has to be hit, at the object's own level.
                      o.AttachComponent<BoxCollider>()->size = {4, 0, 4};
                  },
                  0.0f},
        ShapeCase{"ScaledSphere",
                  [](SceneObject& o) {
                      o.transform().relativeScale = {2, 1, 1};  // the largest axis scales it
                      // Radius 0.5 times the largest scale, 2, gives a top at 1. Using the y scale
                      // of 1 would give 0.5.
                      o.AttachComponent<SphereCollider>()->radius = 0.5f;
                  },
                  1.0f},
        ShapeCase{"UprightCapsule",
                  [](SceneObject& o) { o.AttachComponent<CapsuleCollider>()->height = 3; }, 1.5f},
        ShapeCase{"LyingCapsule",
                  [](SceneObject& o) {
                      auto* c = o.AttachComponent<CapsuleCollider>();
                      c->height = 3;
                      // Direction 0 lays the long axis along x, so the height of 3 no longer
                      // counts upwards and the top is just the radius, 0.5. Upright, the same
                      // height reaches 3 / 2 = 1.5, caps included.
                      c->direction = 0;
                  },
                  0.5f},
        ShapeCase{"ShortCapsuleIsASphere",
                  [](SceneObject& o) {
                      auto* c = o.AttachComponent<CapsuleCollider>();
                      c->radius = 0.4f;
                      // A height of 0.2 is less than twice the radius, 0.8, so no straight part is
                      // left and the shape is a sphere of radius 0.4. With its centre raised by
                      // 0.1 the top is at 0.5.
                      c->height = 0.2f;
                      c->center = {0, 0.1f, 0};
                  },
                  0.5f}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bt
