// Copies of templates: references inside the copied hierarchy point at the copies.

#include <gtest/gtest.h>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Holds one reference to an object and one to a component, so both kinds are tested for remapping.
class Linker : public Component {
  public:
    Ref<SceneObject> target;
    Ref<Linker> peer;
    // Tells a template, which must stay at 0, from a copy, which must awake exactly once.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

[[maybe_unused]] const bool kRegistered = Reflect<Linker>("Linker")
                                              .Field("target", &Linker::target)
                                              .Field("peer", &Linker::peer)
                                              .Register();

// Part refers to its child Mesh and to the Linker on Outside; Mesh refers back to Part and to its
// own Linker. This gives references down, up, to itself and out of the copied hierarchy.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Outside", "components": [{"type": "Linker"}]},
  {"id": 2, "name": "Part", "template": true, "components": [{"type": "Linker", "fields": {"target": 3, "peer": 1}}]},
  {"id": 3, "name": "Mesh", "parent": 2, "components": [{"type": "Linker", "fields": {"target": 2, "peer": 3}}]}
]})";

TEST(Template, StaysOutOfPlayAndCopiesRemapInternalReferences) {
    World world;
    ASSERT_TRUE(world.OpenSceneFromJson("T", kScene));
    SceneObject* part = world.FindByPath("Part");
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->liveInTree());
    EXPECT_EQ(part->FindComponent<Linker>()->awakes, 0);
    EXPECT_EQ(world.FindFirst<Linker>(true), world.FindByPath("Outside")->FindComponent<Linker>());

    SceneObject* copy = world.Instantiate(*part);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->liveInTree());
    auto* rootLinker = copy->FindComponent<Linker>();
    auto* childLinker = copy->transform().GetChild(0)->sceneObject().FindComponent<Linker>();
    EXPECT_EQ(rootLinker->awakes, 1);
    EXPECT_EQ(rootLinker->target.Get(), &childLinker->sceneObject()) << "inside: remapped";
    EXPECT_EQ(rootLinker->peer.Get(), world.FindByPath("Outside")->FindComponent<Linker>())
        << "outside: kept";
    EXPECT_EQ(childLinker->target.Get(), copy);
    EXPECT_EQ(childLinker->peer.Get(), childLinker);
    // The template's own reference must still lead to its own child, so copying may not rewrite
    // the source.
    EXPECT_EQ(part->FindComponent<Linker>()->target.Get(),
              &part->transform().GetChild(0)->sceneObject());
}

TEST(Template, SceneLoadReplacesEverythingButSurvivors) {
    World world;
    ASSERT_TRUE(world.OpenSceneFromJson("First", kScene));
    SceneObject* keeper = world.CreateObject("Keeper");
    // Without this call the keeper would go with the rest of the first scene.
    world.KeepAcrossScenes(keeper);
    Ref<SceneObject> outside(world.FindByPath("Outside"));
    ASSERT_TRUE(world.OpenSceneFromJson("Second", R"({"objects": []})"));
    // The Ref turns false once its object is gone, while the keeper is found again at the same
    // address, so it was kept and not rebuilt.
    EXPECT_FALSE(outside);
    EXPECT_EQ(world.FindByPath("Keeper"), keeper);
    EXPECT_EQ(world.activeSceneName(), "Second");
}

}  // namespace
}  // namespace bt
