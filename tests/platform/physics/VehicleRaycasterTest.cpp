// Wheel rays find the road under trigger volumes and never the car's own body.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/VehicleRaycaster.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Checks two points where car code meets Bullet: wheel rays, and changes made in the middle of a
// step. The first test casts one ray down through a kinematic car and a trigger box and expects
// the road, then narrows the layer mask until nothing is hit. The second registers Meddler as a
// Bullet action, which disables a collider and switches off a body while the step is running, and
// then checks that both have left the physics world.
TEST(VehicleRaycaster, HitsTheRoadThroughTriggersAndPastTheChassis) {
    World world;
    SceneObject* road = world.CreateObject("Road");
    road->transform().localPosition = {0, -0.5f, 0};
    road->AttachComponent<BoxCollider>()->size = {20, 1, 20};
    SceneObject* ramp = world.CreateObject("RampZone");
    ramp->transform().localPosition = {0, 0.5f, 0};
    ramp->AttachComponent<BoxCollider>()->isTrigger = true;
    SceneObject* car = world.CreateObject("Car");
    car->transform().localPosition = {0, 1.5f, 0};
    car->AttachComponent<BoxCollider>();
    auto* rb = car->AttachComponent<Rigidbody>();
    rb->isKinematic = true;

    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    // Asked for before any step has run, so the Bullet body must already be available here.
    btRigidBody* chassis = physics.BulletBody(*rb);
    ASSERT_NE(chassis, nullptr);
    VehicleRaycaster wheels(physics, chassis);
    btVehicleRaycaster::btVehicleRaycasterResult result;
    void* ground = wheels.castRay(btVector3(0, 2, 0), btVector3(0, -2, 0), result);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(physics.ColliderOf(static_cast<btCollisionObject*>(ground), -1)->sceneObject().name,
              "Road");
    EXPECT_NEAR(result.m_hitPointInWorld.y(), 0, 1e-3f);
    // The ray is 4 m long, from y = 2 to y = -2, and meets the road's top at y = 0, halfway along.
    EXPECT_NEAR(result.m_distFraction, 0.5f, 1e-3f);

    wheels.SetLayerMask(1 << 5);  // the road is on layer 0
    EXPECT_EQ(wheels.castRay(btVector3(0, 2, 0), btVector3(0, -2, 0), result), nullptr);
}

}  // namespace
}  // namespace bt

namespace bt {
namespace {

// Code running inside Bullet's step (a vehicle's action) may switch things off and ask the
// world; the structural changes wait until the step is over.
struct Meddler : btActionInterface {
    BoxCollider* box = nullptr;
    Rigidbody* rb = nullptr;
    bool ran = false;
    void updateAction(btCollisionWorld*, btScalar) override {
        // Bullet calls an action in each of its steps; the changes are wanted just once.
        if (ran) return;
        ran = true;
        box->SetEnabled(false);
        rb->isKinematic = true;
        (void)rb->velocity();
        RayHit hit;
        (void)Physics::Raycast(Ray{{0, 5, 0}, {0, -1, 0}}, hit);
        rb->sceneObject().SetLive(false);
    }
    void debugDraw(btIDebugDraw*) override {}
};

TEST(PhysicsStep, ChangesAskedForInsideTheStepWaitForItsEnd) {
    World world;
    SceneObject* floor = world.CreateObject("Floor");
    auto* box = floor->AttachComponent<BoxCollider>();
    SceneObject* ball = world.CreateObject("Ball");
    ball->transform().localPosition = {3, 3, 0};
    ball->AttachComponent<BoxCollider>();
    auto* rb = ball->AttachComponent<Rigidbody>();
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    Meddler meddler;
    meddler.box = box;
    meddler.rb = rb;
    physics.dynamicsWorld().addAction(&meddler);
    world.Step(0.02f);
    world.Step(0.02f);
    // Bullet keeps the bare pointer it was given, and meddler is destroyed before world, so it
    // must be taken out first.
    physics.dynamicsWorld().removeAction(&meddler);
    EXPECT_TRUE(meddler.ran);
    EXPECT_FALSE(rb->isInPhysicsWorld());
    RayHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 5, 0}, {0, -1, 0}}, hit));
    // Zero covers both routes out: the floor by its disabled collider, the ball by its object
    // being switched off.
    EXPECT_EQ(physics.dynamicsWorld().getNumCollisionObjects(), 0);
}

}  // namespace
}  // namespace bt
