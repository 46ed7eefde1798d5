// Rigid bodies: gravity, forces by mode, constraints, kinematic switching, hand moves, copies,
// bodies of several colliders, and the fixed-seed run that guards the Bullet bridge.

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Steps a World at a fixed 0.02 s and compares what its bodies do with values worked out by hand.
// The fixture's tests place sphere bodies, and a floor where one is needed, change a Rigidbody's
// fields or push it, step, then read the transform and velocity back. Several checks turn on
// timing: whether a change made between steps is seen at once or at the next step. The closing
// test leaves the fixture out: HashRun drops a seeded pile of mixed shapes in a World of its own
// and folds the end state into one number, so that two runs can be compared exactly.
constexpr float kStep = 0.02f;

class BodyScene : public ::testing::Test {
  protected:
    // The radius of 0.5 matters to callers: a body resting on AddFloor's floor has its centre at y
    // = 0.5.
    Rigidbody* AddBody(Vector3 position, float mass = 1) {
        SceneObject* o = world.CreateObject("Body");
        o->transform().localPosition = position;
        o->AttachComponent<SphereCollider>()->radius = 0.5f;
        auto* rb = o->AttachComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }

    SceneObject* AddFloor() {
        SceneObject* floor = world.CreateObject("Floor");
        // The box is 1 m thick, so a centre at -0.5 puts its top face at y = 0, the height the
        // resting positions are measured from.
        floor->transform().localPosition = {0, -0.5f, 0};
        floor->AttachComponent<BoxCollider>()->size = {100, 1, 100};
        return floor;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kStep);
    }

    World world;
};

TEST_F(BodyScene, FallsUnderGravityOneFixedStepAtATime) {
    Rigidbody* rb = AddBody({0, 100, 0});
    Steps(50);
    EXPECT_EQ(world.Service<PhysicsWorld>().stepCount(), 50);
    // Semi-implicit Euler: v = -g n dt, y = y0 - g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
    // With n = 50: 9.81 * 0.0004 * 1275 = 5.003, so the body ends near y = 94.997. Plain s = g t^2
    // / 2 would give 4.905 and fail the tolerance.
    EXPECT_NEAR(rb->transform().position().y, 100 - 9.81f * kStep * kStep * 50 * 51 / 2, 1e-3f);

    Physics::SetGravity({0, 0, 0});
    // Switching gravity off must stop the acceleration but keep the speed already gained, so about
    // -9.81 has to survive the next five steps.
    Vector3 v = rb->velocity();
    Steps(5);
    EXPECT_NEAR(rb->velocity().y, v.y, 1e-4f);
}

TEST_F(BodyScene, UseGravityOffFloats) {
    Rigidbody* rb = AddBody({0, 10, 0});
    rb->useGravity = false;
    Steps(20);
    EXPECT_NEAR(rb->transform().position().y, 10, 1e-5f);
    rb->useGravity = true;
    Steps(1);
    EXPECT_LT(rb->velocity().y, 0);
}

struct ForceCase {
    const char* name;
    PushKind mode;
    float expectedSpeed;  // after one step, for a push of 4 on a 2 kg body
};

void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << c.name;
}

class PushKinds : public BodyScene, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PushKinds, PushChangesVelocityByMode) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = AddBody({0, 0, 0}, 2);
    // Mass and step length each count in two of the four modes. Force gives 4 / 2 * 0.02 = 0.04
    // and Acceleration 4 * 0.02 = 0.08, while Impulse gives 4 / 2 = 2 and VelocityChange the full
    // 4.
    rb->AddForce({4, 0, 0}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, GetParam().expectedSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PushKinds,
    ::testing::Values(ForceCase{"Force", PushKind::Force, 4.0f / 2 * kStep},
                      ForceCase{"Acceleration", PushKind::Acceleration, 4.0f * kStep},
                      ForceCase{"Impulse", PushKind::Impulse, 2.0f},
                      ForceCase{"VelocityChange", PushKind::VelocityChange, 4.0f}),
    [](const ::testing::TestParamInfo<ForceCase>& info) { return std::string(info.param.name); });

TEST_F(BodyScene, RelativeForceUsesTheBodysAxes) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = AddBody({0, 0, 0});
    rb->transform().SetEulerAngles({0, 90, 0});  // forward is now +X
    rb->AddRelativeForce({0, 0, 3}, PushKind::VelocityChange);
    // No step is taken before this read, so both the new rotation and the velocity change must
    // count at once.
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-4f);
}

TEST_F(BodyScene, FrozenAxesIgnoreGravityForcesAndHandSetVelocity) {
    Rigidbody* rb = AddBody({0, 10, 0});
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    rb->SetVelocity({1, 5, 0});
    rb->SetAngularVelocity({0, 3, 0});
    rb->AddTorque({10, 10, 10}, PushKind::Impulse);
    Steps(10);
    EXPECT_NEAR(rb->transform().position().y, 10, 1e-5f);
    // The free axis still moves: 1 m/s over ten steps of 0.02 s is 0.2 m.
    EXPECT_NEAR(rb->transform().position().x, 10 * kStep, 1e-4f);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-5f);

    rb->constraints = RigidbodyConstraints::None;  // released: falls and spins again
    rb->SetAngularVelocity({0, 3, 0});
    Steps(1);
    EXPECT_LT(rb->velocity().y, 0);
    EXPECT_NEAR(rb->angularVelocity().y, 3, 0.01f);
}

TEST_F(BodyScene, KinematicFollowsItsTransformThenTakesAVelocityChangeAtOnce) {
    Rigidbody* rb = AddBody({0, 5, 0});
    rb->isKinematic = true;
    Steps(5);
    EXPECT_NEAR(rb->transform().position().y, 5, 1e-6f);  // gravity does not move it
    rb->AddForce({0, 100, 0}, PushKind::VelocityChange);  // ignored while kinematic
    rb->transform().localPosition = {1, 6, 0};
    Steps(1);
    EXPECT_EQ(rb->transform().position(), Vector3(1, 6, 0));

    // The knockout: zero velocity, non-kinematic, then an immediate change of velocity.
    rb->SetVelocity({0, 0, 0});
    // This has to come before the push, because a push on a kinematic body is dropped, as the
    // earlier one of 100 was.
    rb->isKinematic = false;
    rb->AddForce({0, 0, 7}, PushKind::VelocityChange);
    EXPECT_NEAR(rb->velocity().z, 7, 1e-5f);
    Steps(1);
    EXPECT_NEAR(rb->transform().position().z, 7 * kStep, 1e-4f);
}

TEST_F(BodyScene, HandMovedDynamicBodyTeleportsAndKeepsItsVelocity) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = AddBody({0, 0, 0});
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    rb->transform().SetPosition({50, 0, 0});
    rb->transform().SetEulerAngles({0, 0, 30});
    Steps(1);
    // The step moves the body on from where the hand put it: 50 + 1 * 0.02 = 50.02. If the
    // simulated pose won over the transform, x would be near 0.04.
    EXPECT_NEAR(rb->transform().position().x, 50 + kStep, 1e-4f);
    EXPECT_NEAR(rb->transform().eulerAngles().z, 30, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
}

TEST_F(BodyScene, RestsOnTheFloorByItsChildCollider) {
    AddFloor();
    // A body whose only collider is a child 1 m below the root, offset to the side.
    SceneObject* root = world.CreateObject("Root");
    root->transform().localPosition = {0, 3, 0};
    root->AttachComponent<Rigidbody>();
    SceneObject* foot = world.CreateObject("Foot", &root->transform());
    foot->transform().localPosition = {0, -1, 0};
    auto* box = foot->AttachComponent<BoxCollider>();
    box->size = {1, 0.5f, 1};
    Steps(150);
    // The box is 0.5 high, so its centre rests 0.25 above the floor, and the root stays 1 m higher
    // at 1.25.
    EXPECT_NEAR(foot->transform().position().y, 0.25f, 0.05f);
    EXPECT_NEAR(root->transform().position().y, 1.25f, 0.05f);
}

TEST_F(BodyScene, AMovingBodyFarFromTheOriginKeepsItsShape) {
    // Child poses are compared every step; world-space round-off must not look like a change.
    SceneObject* root = world.CreateObject("Car");
    root->transform().localPosition = {1500, 40, -2300};
    auto* rb = root->AttachComponent<Rigidbody>();
    SceneObject* part = world.CreateObject("Part", &root->transform());
    part->transform().localPosition = {0.3f, -0.7f, 1.1f};
    part->transform().SetLocalEulerAngles({10, 20, 30});
    part->AttachComponent<BoxCollider>();
    rb->SetAngularVelocity({1, 2, 3});
    rb->SetVelocity({30, 0, 20});
    // Lets the first building of the body finish, so that the count taken next holds only what
    // later steps add.
    Steps(2);
    long long rebuilds = world.Service<PhysicsWorld>().bodyRebuilds();
    // At 2300 m from the origin neighbouring floats lie about 0.00024 apart, so a child pose
    // worked back from world space differs slightly from the stored one while the car moves and
    // spins. Taking that for an edit would rebuild the body and raise the count.
    Steps(50);
    EXPECT_EQ(world.Service<PhysicsWorld>().bodyRebuilds(), rebuilds);
    part->FindComponent<BoxCollider>()->size = {2, 2, 2};  // a real change is taken up
    Steps(1);
    EXPECT_EQ(world.Service<PhysicsWorld>().bodyRebuilds(), rebuilds + 1);
}

TEST_F(BodyScene, DragSlowsAndCentreOfMassShiftsTheBody) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* rb = AddBody({0, 0, 0});
    rb->drag = 1;
    rb->SetVelocity({10, 0, 0});
    Steps(1);
    // Drag divides the speed: 10 / 1.02 = 9.8039. Multiplying by 1 - 0.02 would give 9.8, which
    // the tolerance of 0.001 rejects.
    EXPECT_NEAR(rb->velocity().x, 10 / (1 + kStep), 1e-3f);

    Rigidbody* off = AddBody({0, 10, 0});
    off->centerOfMass = {0, -1, 0};
    Steps(3);
    EXPECT_NEAR(off->transform().position().y, 10, 1e-4f);  // the object stays put
    EXPECT_NEAR(off->worldCenterOfMass().y, 9, 1e-4f);
}

TEST_F(BodyScene, CopiesOfATemplateGetTheirOwnBodies) {
    SceneObject* original = world.CreateObject("Crate");
    original->transform().localPosition = {0, 10, 0};
    original->AttachComponent<BoxCollider>();
    original->AttachComponent<Rigidbody>()->mass = 3;
    Steps(1);
    // The copy is made after a step, when the original has already been simulated, so a physics
    // handle carried over with the other fields would show up as equal handles below.
    SceneObject* copy = world.Instantiate(*original);
    copy->transform().SetPosition({5, 10, 0});
    Steps(10);
    auto* a = original->FindComponent<Rigidbody>();
    auto* b = copy->FindComponent<Rigidbody>();
    EXPECT_NE(a->physicsHandle(), b->physicsHandle());
    EXPECT_EQ(b->mass, 3);
    EXPECT_NEAR(copy->transform().position().x, 5, 1e-5f);
    EXPECT_LT(copy->transform().position().y, 10);
    // Taking the original out leaves the copy simulating.
    original->SetLive(false);
    EXPECT_FALSE(a->isInPhysicsWorld());
    float y = copy->transform().position().y;
    Steps(2);
    EXPECT_LT(copy->transform().position().y, y);
}

TEST_F(BodyScene, ABodyAsleepOnTheFloorFallsWhenTheFloorGoes) {
    SceneObject* floor = AddFloor();
    Rigidbody* rb = AddBody({0, 0.5f, 0});
    Steps(200);
    ASSERT_TRUE(rb->IsSleeping());
    floor->FindComponent<BoxCollider>()->SetEnabled(false);
    Steps(10);
    // Ten steps of free fall cover 9.81 * 0.0004 * 55 = 0.216 m, down to 0.284. Nine would reach
    // only 0.323, so the sleeping body must wake in the very first step after the floor goes.
    EXPECT_LT(rb->transform().position().y, 0.3f);
}

TEST_F(BodyScene, IgnoredLayersPassThroughEachOther) {
    SceneObject* floor = AddFloor();
    floor->layer = 10;
    Rigidbody* rb = AddBody({0, 1, 0});
    rb->sceneObject().layer = 11;
    Physics::IgnoreLayerCollision(10, 11);
    // Set as (10, 11) and asked as (11, 10): the order of the pair must not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 10));
    Steps(50);
    // Free fall for 50 steps ends near y = -4, while a body held by the floor would stay at 0.5.
    EXPECT_LT(rb->transform().position().y, -1);
}

// --- the fixed-seed run

std::uint64_t HashRun(int steps) {
    World world;
    SceneObject* floor = world.CreateObject("Floor");
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->AttachComponent<BoxCollider>()->size = {40, 1, 40};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform. The upper 24 bits fit a float exactly, which keeps the result in [0, 1).
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 20; ++i) {
        SceneObject* o = world.CreateObject("Body");
        // Braces evaluate their items from left to right, so x is drawn before z. Each body takes
        // eight draws in a fixed order; adding, dropping or moving one changes all the later
        // values and the expected hash.
        o->transform().localPosition = {next() * 4 - 2, 1 + i * 0.8f, next() * 4 - 2};
        o->transform().SetEulerAngles({next() * 360, next() * 360, next() * 360});
        switch (i % 3) {
            case 0:
                o->AttachComponent<BoxCollider>()->size = {0.6f, 0.4f, 0.8f};
                break;
            case 1:
                o->AttachComponent<SphereCollider>()->radius = 0.3f;
                break;
            default:
                o->AttachComponent<CapsuleCollider>()->height = 1.2f;
                break;
        }
        auto* rb = o->AttachComponent<Rigidbody>();
        rb->mass = 0.5f + next();
        rb->SetVelocity({next() - 0.5f, 0, next() - 0.5f});
        bodies.push_back(rb);
    }
    for (int i = 0; i < steps; ++i) world.Step(kStep);

    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a over values rounded to 1e-4
    auto mix = [&hash](float v) {
        // Rounding to whole ten-thousandths drops smaller differences: 1.25 becomes 12500. The
        // bytes are then taken by shifting, lowest first, so the machine's byte order has no
        // effect.
        auto q = static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 1e4));
        for (int b = 0; b < 8; ++b) {
            hash ^= static_cast<std::uint64_t>(q >> (b * 8)) & 0xff;
            hash *= 1099511628211ull;
        }
    };
    // The order of creation fixes the order of mixing, and the hash depends on it.
    for (Rigidbody* rb : bodies) {
        Vector3 p = rb->transform().position(), v = rb->velocity(), w = rb->angularVelocity();
        for (float f : {p.x, p.y, p.z, v.x, v.y, v.z, w.x, w.y, w.z}) mix(f);
    }
    return hash;
}

TEST(PhysicsDeterminism, SeededRunEndsInTheSameState) {
    std::uint64_t first = HashRun(150);
    // The second run builds a new World in the same process, so state left over from the first
    // would show here.
    EXPECT_EQ(first, HashRun(150));
    // Changes only when the bridge or Bullet changes how a step is taken: look before updating.
    EXPECT_EQ(first, 6499262458078255202ull) << "hash " << first;
}

}  // namespace
}  // namespace bt
