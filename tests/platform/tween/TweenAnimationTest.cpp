// Tweens made in a scene: built on start, replayed by name.

#include <gtest/gtest.h>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenAnimation.h"

namespace bt {
namespace {

// Loads scenes from JSON and checks how a tween described there behaves: it stays still until a
// method is invoked on it by name, and a bad field value is reported in the scene error.
// World::Step moves time on, and the results are read from the object's transform.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Cell", "position": [0, 0, 0], "components": [
    {"type": "TweenAnimation", "fields": {"animationType": "LocalMove", "endValueV3": [0, 2, 0],
      "duration": 0.5, "easeType": "Linear", "autoPlay": false, "autoKill": false,
      "isRelative": true}}]}
]})";

TEST(TweenAnimationTest, SceneTweenRestartsByName) {
    World world;
    ASSERT_TRUE(world.OpenSceneFromJson("T", kScene)) << world.lastSceneError();
    SceneObject* cell = world.Find("Cell");
    auto* anim = cell->FindComponent<TweenAnimation>();
    ASSERT_NE(anim, nullptr);
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(cell->transform().localPosition.y, 0);  // not auto-played
    // autoKill is off, so the finished tween is still there for the second press. Each press goes
    // back to y 0: 0.25 of 0.5 seconds gives 1, and the next step passes the end and stops at 2.
    // Starting from the current place would reach 4.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(InvokeMethod(*anim, "Restart", Value{}));
        world.Step(0.25f);
        EXPECT_NEAR(cell->transform().localPosition.y, 1, 1e-4f);
        world.Step(0.5f);
        EXPECT_EQ(cell->transform().localPosition.y, 2);  // relative to its captured start
    }
}

TEST(TweenAnimationTest, BadFieldNamesTheEntry) {
    World world;
    LogCapture log;
    const char* bad = R"({"objects": [{"id": 1, "name": "A", "components": [
        {"type": "TweenAnimation", "fields": {"easeType": "Wobbly"}}]}]})";
    world.OpenSceneFromJson("Bad", bad);
    EXPECT_NE(world.lastSceneError().find("Wobbly"), std::string::npos) << world.lastSceneError();
}

}  // namespace
}  // namespace bt
