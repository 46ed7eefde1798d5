// Particle emitters as state: the rate drawn between two constants, emission over time,
// play-on-awake with the object's activation, and the jiggle effect's clock.

#include <gtest/gtest.h>

#include <set>

#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/services/Random.h"
#include "platform/visual/JiggleBone.h"
#include "platform/visual/ParticleSystem.h"

namespace bt {
namespace {

// Random is one global sequence, so the test reseeds it before each run it wants to compare.
// Nothing else may draw in between, or the second run would no longer line up with the first.
TEST(RangeCurve, TwoConstantsDrawBetweenThemFromTheSeededRandom) {
    RangeCurve rate(2.0f, 6.0f);
    Random::Reseed(1234);
    std::vector<float> first;
    for (int i = 0; i < 200; ++i) first.push_back(rate.Evaluate());
    for (float v : first) {
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 6.0f);
    }
    // More than 100 distinct values out of 200 leaves room for chance repeats while still ruling
    // out a constant.
    std::set<float> distinct(first.begin(), first.end());
    EXPECT_GT(distinct.size(), 100u) << "a draw, not a fixed value";

    Random::Reseed(1234);
    for (float v : first) EXPECT_EQ(rate.Evaluate(), v) << "same seed, same draws";

    // The larger constant comes first; draws must still fall between 2 and 6.
    RangeCurve reversed(6.0f, 2.0f);
    for (int i = 0; i < 50; ++i) {
        float v = reversed.Evaluate();
        EXPECT_GE(v, 2.0f);
        EXPECT_LE(v, 6.0f);
    }
    EXPECT_EQ(RangeCurve(3.5f).Evaluate(), 3.5f);
    EXPECT_EQ(RangeCurve(0.0f, 0.0f).Evaluate(), 0.0f) << "Lerp(0, x, 0) pairs give silence";
}

TEST(ParticleSystem, EmitsItsRatePerSecondOfGameTimeWhilePlaying) {
    World world;
    auto* p = world.CreateObject("Wind")->AttachComponent<ParticleSystem>();
    EXPECT_TRUE(p->isPlaying()) << "plays on awake by default";
    p->SetEmissionRate(20);
    // 50 frames of 0.02 s make one second, so a rate of 20 gives about 20 particles. The tolerance
    // of 1 allows for a fraction of a particle still pending.
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_NEAR(static_cast<double>(p->emittedCount()), 20.0, 1.0);

    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    // Half a second at this rate would have added 10 more.
    world.Step(0.5f);
    EXPECT_NEAR(static_cast<double>(p->emittedCount()), 20.0, 1.0) << "stopped: no more";
    p->Clear();
    EXPECT_EQ(p->emittedCount(), 0);

    p->SetEmissionRate(10, 30);
    p->Play();
    // The time scale is static and not part of this World, so it has to be set back to 1 for the
    // steps below and for later tests.
    Time::SetTimeScale(0);
    world.Step(0.1f);
    EXPECT_EQ(p->emittedCount(), 0) << "game time: frozen at time scale 0";
    Time::SetTimeScale(1);
    // One second in all. With rates drawn between 10 and 30 the total must lie in that range, give
    // or take one.
    for (int i = 0; i < 100; ++i) world.Step(0.01f);
    EXPECT_GE(p->emittedCount(), 9);
    EXPECT_LE(p->emittedCount(), 31);
    EXPECT_GE(p->lastEmissionRate(), 10);
    EXPECT_LE(p->lastEmissionRate(), 30);
}

// The first draw after seed 99 is noted, then drawn again after ten frames of an emitter with a
// random rate. Had the emitter used the game's Random, the sequence would have moved on and the
// numbers would differ.
TEST(ParticleSystem, PerFrameDrawsLeaveTheGameRandomSequenceAlone) {
    Random::Reseed(99);
    int expected = Random::Range(0, 1000000);
    World world;
    auto* p = world.CreateObject("Wind")->AttachComponent<ParticleSystem>();
    p->SetEmissionRate(1, 100);
    // Reseeding after the setup means that only draws made during the frames can disturb the
    // result.
    Random::Reseed(99);
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    EXPECT_EQ(Random::Range(0, 1000000), expected);
}

TEST(ParticleSystem, AOneShotBurstStopsAfterItsDuration) {
    World world;
    auto* p = world.CreateObject("Burst")->AttachComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->loop = false;
    p->duration = 0.5f;
    p->SetEmissionRate(100);
    // The emitter started playing when it was attached, so it is stopped and played again to begin
    // a run under the new settings.
    p->Stop();
    p->Play();
    // A full second passes, but only the first half emits: 0.5 s at 100 per second gives 50.
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_NEAR(static_cast<double>(p->emittedCount()), 50.0, 1.0) << "only the duration emits";
}

// Emission runs from 0 to 0.3 s and particles live 0.5 s, so the last ones are gone by 0.8 s. The
// checks fall at 0.3, 0.55 and 0.85 s.
TEST(ParticleSystem, WhatAStoppedEmitterLeftIsGoneALifetimeLater) {
    World world;
    auto* p = world.CreateObject("Stars")->AttachComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->loop = false;
    p->duration = 0.3f;
    p->startLifetime = 0.5f;
    p->SetEmissionRate(40);
    p->Stop();
    p->Play();
    world.Step(0.1f);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_GT(p->particleCount(), 0);
    world.Step(0.25f);
    EXPECT_GT(p->particleCount(), 0) << "the last stars still fly";
    world.Step(0.3f);
    EXPECT_EQ(p->particleCount(), 0) << "the burst is over within a second";

    // A burst fired by hand ends the same way, and a pause holds it.
    p->Emit(8);
    // Leaves the eight particles about 0.2 s to live. The paused second does not age them, and the
    // 0.6 s after Stop outlasts what remains.
    world.Step(0.3f);
    p->Play();
    p->Pause();
    world.Step(1.0f);
    EXPECT_EQ(p->particleCount(), 8);
    p->Stop();
    world.Step(0.6f);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST(ParticleSystem, ActivationReplaysAndDeactivationStopsAndClears) {
    World world;
    SceneObject* flames = world.CreateObject("Nitro");
    auto* p = flames->AttachComponent<ParticleSystem>();
    flames->SetLive(false);
    EXPECT_FALSE(p->isPlaying());
    // No frame is stepped in this test, so particles are emitted by hand; otherwise the count
    // would be 0 without any clearing.
    p->Emit(5);
    flames->SetLive(true);
    EXPECT_TRUE(p->isPlaying());
    flames->SetLive(false);
    EXPECT_EQ(p->emittedCount(), 0);

    // The flag is consulted on each activation, so turning it off now prevents the next replay.
    p->playOnAwake = false;
    flames->SetLive(true);
    EXPECT_FALSE(p->isPlaying());
}

TEST(JiggleBone, TakesARestAndJigglesForItsDurationWithoutMovingThePart) {
    World world;
    SceneObject* part = world.CreateObject("Part");
    // A rotation that is not the default, so resetting the part would show up as a change.
    part->transform().SetLocalEulerAngles({0, 90, 0});
    auto* jiggle = part->AttachComponent<JiggleBone>();
    EXPECT_FALSE(jiggle->resting);
    jiggle->SetRestingRotation();
    EXPECT_TRUE(jiggle->resting);
    jiggle->StartJiggle();
    EXPECT_TRUE(jiggle->jiggling);
    world.Step(0.05f);
    Quaternion before = part->transform().localRotation;
    world.Step(0.05f);
    EXPECT_EQ(part->transform().localRotation, before) << "the wobble is drawn, not applied";
    EXPECT_NE(jiggle->WobbleOffset(), Quaternion(1, 0, 0, 0));
    // Another full second, which outlasts the jiggle; the offset must then return exactly to its
    // neutral value.
    for (int i = 0; i < 20; ++i) world.Step(0.05f);
    EXPECT_FALSE(jiggle->jiggling);
    EXPECT_EQ(jiggle->WobbleOffset(), Quaternion(1, 0, 0, 0));
}

}  // namespace
}  // namespace bt
