// Physics components read from a scene file under their scene-file field names.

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

// Loads a small scene from JSON text and checks that component fields arrive under their
// scene-file names, then that the loaded objects work together in a ray cast. The camera sits at y
// = 10 turned 90 degrees about x, so it looks down on the trigger cell at the origin. The ball and
// the pole stand 5 to either side, out of the way of the centre ray.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "View Camera", "tag": "ViewCamera",
   "position": [0, 10, 0], "rotation": [90, 0, 0],
   "components": [{"type": "Camera", "fields": {"fieldOfView": 40, "nearClipPlane": 0.5,
                                                "farClipPlane": 200, "depth": -1}}]},
  {"id": 2, "name": "Cell", "layer": 8, "position": [0, 0, 0],
   "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "center": [0, 0.25, 0],
                                                     "size": [2, 0.5, 2]}}]},
  {"id": 3, "name": "Ball", "position": [5, 3, 0],
   "components": [{"type": "SphereCollider", "fields": {"radius": 0.75}},
                  {"type": "Rigidbody", "fields": {"mass": 2.5, "drag": 0.1, "angularDrag": 0.2,
                    "useGravity": false, "isKinematic": false, "constraints": 112,
                    "centerOfMass": [0, -0.1, 0]}}]},
  {"id": 4, "name": "Pole", "position": [-5, 0, 0],
   "components": [{"type": "CapsuleCollider",
                   "fields": {"radius": 0.2, "height": 3, "direction": 2}}]}
]})";

TEST(PhysicsScene, ComponentsLoadWithTheirEditorFields) {
    World world;
    // Stops the test on a failed load and prints the loader's reason, since the lookups below use
    // the objects they find without a null check.
    ASSERT_TRUE(world.OpenSceneFromJson("Board", kScene)) << world.lastSceneError();
    Camera* camera = Camera::current();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, 40);
    EXPECT_EQ(camera->farClipPlane, 200);

    auto* cell = world.FindByPath("Cell")->FindComponent<BoxCollider>();
    EXPECT_TRUE(cell->isTrigger);
    EXPECT_EQ(cell->size, Vector3(2, 0.5f, 2));
    auto* rb = world.FindByPath("Ball")->FindComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 2.5f);
    // The text holds the plain number 112, which has to arrive as the combined FreezeRotation
    // flags.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_EQ(world.FindByPath("Pole")->FindComponent<CapsuleCollider>()->direction, 2);

    // The camera looks straight down on the trigger cell: the press ray finds its top face.
    RayHit hit;
    // Screen point (540, 960) is the middle of a 1080 by 1920 screen, and the mask 1 << 8 picks
    // the cell's layer 8. The cell is a trigger, so the cast must count triggers by default. Its
    // top face is at 0.25 + 0.5 / 2 = 0.5.
    ASSERT_TRUE(Physics::Raycast(camera->RayThroughScreenPoint({540, 960, 0}), hit,
                                 Physics::kInfinity, 1 << 8));
    EXPECT_EQ(hit.sceneObject()->name, "Cell");
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace bt
