// The environment by stage: eight fights each, five per cycle of forty.

#include <gtest/gtest.h>

#include "match/EnvironmentController.h"
#include "platform/runtime/World.h"
#include "platform/store/SaveStore.h"

namespace bt::test {
namespace {

// Checks that a fight counter selects one of five environments in runs of eight, starting over
// after forty, and that the component shows the selected environment with its label and hides the
// others checked here.
TEST(EnvironmentController, BandsOfEight) {
    struct Case {
        int counter;
        bool decrement;
        int band;
    };
    // The band is the counter modulo 40, divided by 8 and rounded down: 23 gives 2, and 40 starts
    // again at 0. With the decrement one is taken off first, so 8 becomes 7 in band 0, 33 becomes
    // 32 in band 4, and 80 becomes 79, then 39, also band 4.
    for (const Case& c :
         {Case{0, false, 0}, Case{7, false, 0}, Case{8, false, 1}, Case{23, false, 2},
          Case{39, false, 4}, Case{40, false, 0}, Case{1, true, 0}, Case{8, true, 0},
          Case{9, true, 1}, Case{33, true, 4}, Case{40, true, 4}, Case{80, true, 4}}) {
        EXPECT_EQ(EnvironmentController::EnvironmentFor(c.counter, c.decrement), c.band)
            << c.counter << (c.decrement ? " decremented" : "");
    }
}

TEST(EnvironmentController, ShowsOnlyTheStagesEnvironmentAndLabel) {
    World world;
    SaveStore::SetInt("NumberOfRacesUserHasCompleted", 17);
    auto* env = world.CreateObject("Environment")->AttachComponent<EnvironmentController>();
    env->decrementTheNumber = true;
    // The array holds pointers to the component's own references, so the loop below fills the
    // fields themselves and not copies.
    Ref<SceneObject>* objects[] = {&env->grassEnvironment, &env->sandEnvironment,
                                   &env->snowEnvironment, &env->pyramidEnvironment,
                                   &env->ruinsEnvironment};
    for (Ref<SceneObject>* r : objects) *r = world.CreateObject("Env");
    env->snowEnvironmentText = world.CreateObject("SnowLabel");
    env->sandEnvironmentText = world.CreateObject("SandLabel");
    // The choice shows up in this first step, so the saved counter and the objects must be in
    // place before it.
    world.Step(0.1f);
    EXPECT_FALSE(env->grassEnvironment->liveSelf());
    EXPECT_FALSE(env->sandEnvironment->liveSelf());
    EXPECT_TRUE(env->snowEnvironment->liveSelf());  // 17 - 1 = 16: the first snow fight
    EXPECT_FALSE(env->ruinsEnvironment->liveSelf());
    EXPECT_TRUE(env->snowEnvironmentText->liveSelf());
    EXPECT_FALSE(env->sandEnvironmentText->liveSelf());
}

}  // namespace
}  // namespace bt::test
