// Copies of templates: references inside the copied hierarchy point at the copies.

#include <gtest/gtest.h>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Holds one reference to an object and one to a component, because copying has to remap both
// kinds. The counter shows whether a template's component was ever awakened.
class Linker : public Component {
  public:
    Ref<GameObject> target;
    Ref<Linker> peer;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

[[maybe_unused]] const bool kRegistered = Reflect<Linker>("Linker")
                                              .Field("target", &Linker::target)
                                              .Field("peer", &Linker::peer)
                                              .Register();

// References are written as object ids, also for a component: "peer": 1 means the Linker on object
// 1. Part points down at its child and out at Outside, while Mesh points up at its parent and at
// itself.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Outside", "components": [{"type": "Linker"}]},
  {"id": 2, "name": "Part", "template": true, "components": [{"type": "Linker", "fields": {"target": 3, "peer": 1}}]},
  {"id": 3, "name": "Mesh", "parent": 2, "components": [{"type": "Linker", "fields": {"target": 2, "peer": 3}}]}
]})";

TEST(Template, StaysOutOfPlayAndCopiesRemapInternalReferences) {
    World world;
    ASSERT_TRUE(world.LoadSceneFromJson("T", kScene));
    GameObject* part = world.FindByPath("Part");
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->activeInHierarchy());
    EXPECT_EQ(part->GetComponent<Linker>()->awakes, 0);
    // Even a search that includes inactive objects passes over the template's two Linkers.
    EXPECT_EQ(world.FindFirst<Linker>(true), world.FindByPath("Outside")->GetComponent<Linker>());

    GameObject* copy = world.Instantiate(*part);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* rootLinker = copy->GetComponent<Linker>();
    auto* childLinker = copy->transform().GetChild(0)->gameObject().GetComponent<Linker>();
    EXPECT_EQ(rootLinker->awakes, 1);
    EXPECT_EQ(rootLinker->target.Get(), &childLinker->gameObject()) << "inside: remapped";
    EXPECT_EQ(rootLinker->peer.Get(), world.FindByPath("Outside")->GetComponent<Linker>())
        << "outside: kept";
    EXPECT_EQ(childLinker->target.Get(), copy);
    // Mesh's peer was its own Linker, so the copy's must be the copied Linker and not the one in
    // the template.
    EXPECT_EQ(childLinker->peer.Get(), childLinker);
    // Copying must leave the template's own references alone, or the next copy would start from
    // wrong ones.
    EXPECT_EQ(part->GetComponent<Linker>()->target.Get(),
              &part->transform().GetChild(0)->gameObject());
}

TEST(Template, SceneLoadReplacesEverythingButSurvivors) {
    World world;
    ASSERT_TRUE(world.LoadSceneFromJson("First", kScene));
    GameObject* keeper = world.CreateObject("Keeper");
    world.KeepAcrossScenes(keeper);
    // A reference, not a pointer, so that it can still be asked after the load has destroyed the
    // object.
    Ref<GameObject> outside(world.FindByPath("Outside"));
    // The new scene is empty, so whatever is found afterwards must have survived the load. Keeper
    // is even the same object as before, not a new one.
    ASSERT_TRUE(world.LoadSceneFromJson("Second", R"({"objects": []})"));
    EXPECT_FALSE(outside);
    EXPECT_EQ(world.FindByPath("Keeper"), keeper);
    EXPECT_EQ(world.activeSceneName(), "Second");
}

}  // namespace
}  // namespace bt
