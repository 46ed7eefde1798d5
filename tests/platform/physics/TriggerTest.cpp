// Trigger-enter events: who gets them, how often, and when.

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Records every trigger-enter with the other side's tag and the physics step it came in.
class TriggerRecorder : public Component {
  public:
    struct Entry {
        std::string otherTag;
        long long step;
        bool inFixedStep;
    };
    std::vector<Entry> entries;
    bool deactivateOther = false;

    void OnTriggerEnter(Collider& other) override {
        auto& physics = world().Service<PhysicsWorld>();
        entries.push_back(
            {other.sceneObject().tag, physics.stepCount(), world().time().inFixedStep});
        if (deactivateOther) other.sceneObject().SetLive(false);
    }
};

[[maybe_unused]] const bool kRegistered = Reflect<TriggerRecorder>("TriggerRecorder").Register();

class TriggerScene : public ::testing::Test {
  protected:
    // A static trigger box 2 m wide at the origin, tagged "RampTrigger".
    void SetUp() override {
        zone = world.CreateObject("Zone");
        zone->tag = "RampTrigger";
        auto* box = zone->AttachComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        zoneLog = zone->AttachComponent<TriggerRecorder>();
    }

    // A gravity-free sphere body at `position` moving at `velocity`.
    SceneObject* AddBall(Vector3 position, Vector3 velocity, const char* tag = "Player") {
        SceneObject* ball = world.CreateObject("Ball");
        ball->tag = tag;
        ball->transform().localPosition = position;
        ball->AttachComponent<SphereCollider>()->radius = 0.25f;
        auto* rb = ball->AttachComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity(velocity);
        return ball;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.02f);
    }

    World world;
    SceneObject* zone = nullptr;
    TriggerRecorder* zoneLog = nullptr;
};

TEST_F(TriggerScene, EnterArrivesOnceOnBothSidesWithTheOthersTagAfterTheStep) {
    SceneObject* ball = AddBall({-3, 0, 0}, {5, 0, 0});  // reaches the zone's edge after ~0.35 s
    auto* ballLog = ball->AttachComponent<TriggerRecorder>();
    Steps(60);  // passes right through and stays inside the zone for several steps
    ASSERT_EQ(zoneLog->entries.size(), 1u);
    EXPECT_EQ(zoneLog->entries[0].otherTag, "Player");
    EXPECT_TRUE(zoneLog->entries[0].inFixedStep);
    ASSERT_EQ(ballLog->entries.size(), 1u);
    EXPECT_EQ(ballLog->entries[0].otherTag, "RampTrigger");
    EXPECT_EQ(ballLog->entries[0].step, zoneLog->entries[0].step);
    // The ball's front (x + 0.25) met the zone's face (x = -1) at x = -1.25: step 18 or so.
    long long step = zoneLog->entries[0].step;
    EXPECT_GE(step, 17);
    EXPECT_LE(step, 20);
    // A trigger is not solid: the ball kept going.
    EXPECT_GT(ball->transform().position().x, 2.0f);
}

TEST_F(TriggerScene, LeavingAndComingBackEntersAgain) {
    SceneObject* ball = AddBall({-3, 0, 0}, {10, 0, 0});
    Steps(40);  // through and out the other side, x about 5
    ball->FindComponent<Rigidbody>()->SetVelocity({-10, 0, 0});
    Steps(40);
    EXPECT_EQ(zoneLog->entries.size(), 2u);
}

TEST_F(TriggerScene, StaticCollidersDoNotTriggerButKinematicBodiesDo) {
    SceneObject* wall = world.CreateObject("Wall");
    wall->transform().localPosition = {0.5f, 0, 0};
    wall->AttachComponent<BoxCollider>();
    Steps(3);
    EXPECT_TRUE(zoneLog->entries.empty());

    SceneObject* mover = world.CreateObject("Mover");
    mover->tag = "Nitro";
    mover->transform().localPosition = {5, 0, 0};
    mover->AttachComponent<BoxCollider>();
    mover->AttachComponent<Rigidbody>()->isKinematic = true;
    Steps(2);
    mover->transform().localPosition = {0, 0, 0};
    Steps(2);
    ASSERT_EQ(zoneLog->entries.size(), 1u);
    EXPECT_EQ(zoneLog->entries[0].otherTag, "Nitro");
}

TEST_F(TriggerScene, TriggerRidingABodyReportsToTheBodysObjectAndIgnoresItsOwnParts) {
    // A car-like body: a solid box on the root and a trigger child that reaches below it.
    SceneObject* car = world.CreateObject("Car");
    car->tag = "Player";
    car->transform().localPosition = {-4, 5, 0};
    car->AttachComponent<BoxCollider>();
    auto* rb = car->AttachComponent<Rigidbody>();
    rb->useGravity = false;
    auto* carLog = car->AttachComponent<TriggerRecorder>();
    SceneObject* sensor = world.CreateObject("Sensor", &car->transform());
    auto* sensorBox = sensor->AttachComponent<BoxCollider>();
    sensorBox->isTrigger = true;
    sensorBox->size = {1.5f, 3, 1.5f};
    Steps(3);
    EXPECT_TRUE(carLog->entries.empty());  // overlapping its own box is no event

    // A pickup that is itself a trigger, low enough that only the sensor reaches it: trigger
    // meets trigger because one side has a body.
    SceneObject* pickup = world.CreateObject("Pickup");
    pickup->tag = "Nitro";
    pickup->transform().localPosition = {0, 3.8f, 0};
    auto* pickupBox = pickup->AttachComponent<BoxCollider>();
    pickupBox->isTrigger = true;
    rb->SetVelocity({10, 0, 0});
    Steps(30);
    ASSERT_EQ(carLog->entries.size(), 1u);
    EXPECT_EQ(carLog->entries[0].otherTag, "Nitro");
}

TEST_F(TriggerScene, ObjectsSwitchedOffByAHandlerGetNothingMore) {
    zoneLog->deactivateOther = true;
    SceneObject* ball = AddBall({0, 0, 0}, {0, 0, 0});
    auto* ballLog = ball->AttachComponent<TriggerRecorder>();
    Steps(2);
    EXPECT_EQ(zoneLog->entries.size(), 1u);
    EXPECT_FALSE(ball->liveSelf());
    EXPECT_TRUE(ballLog->entries.empty());
    ball->SetLive(true);  // back inside: a fresh enter
    zoneLog->deactivateOther = false;
    Steps(2);
    EXPECT_EQ(zoneLog->entries.size(), 2u);
    EXPECT_EQ(ballLog->entries.size(), 1u);
}

TEST_F(TriggerScene, DisabledComponentsHearItToo) {
    zoneLog->SetEnabled(false);  // trigger calls reach disabled components as well
    AddBall({0, 0, 0}, {0, 0, 0});
    Steps(1);
    EXPECT_EQ(zoneLog->entries.size(), 1u);
}

TEST_F(TriggerScene, DestroyedInTheSameFrameIsSkipped) {
    SceneObject* ball = AddBall({0, 0, 0}, {0, 0, 0});
    world.Destroy(ball);
    Steps(2);
    EXPECT_TRUE(zoneLog->entries.empty());
}

}  // namespace
}  // namespace bt
