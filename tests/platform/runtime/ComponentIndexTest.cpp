// The world's per-type lists find what a search of every object finds, in the same order, as
// components come and go: scene loads with templates and inactive objects, components added to
// older objects, copies, destroys, disabling and deactivating; subtypes are in their base's list.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Compares two ways of asking a World for its components of a type: ComponentsOfType, gathered by
// Listed, and FindAll, the reference. LoudMark derives from Mark, so a query for Mark has to
// return both, while Other stands apart. One world goes through a list of changes that build on
// each other, and ExpectSameAsSearch runs after each of them.
class Mark : public Component {};
class LoudMark : public Mark {};
class Other : public Component {};

// Runs during static initialisation, before any test, so the scene text can name these types by
// the strings given here.
[[maybe_unused]] const bool kRegistered = Reflect<Mark>("IndexMark").Register() &&
                                          Reflect<LoudMark>("IndexLoudMark").Register() &&
                                          Reflect<Other>("IndexOther").Register();

// B carries the subtype ahead of its base, so the order within one object counts too; Part brings
// a child, so copying it adds two marks.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "A", "components": [{"type": "IndexMark"}, {"type": "IndexOther"}]},
  {"id": 2, "name": "Hidden", "active": false, "components": [{"type": "IndexLoudMark"}]},
  {"id": 3, "name": "Part", "template": true, "components": [{"type": "IndexMark"}]},
  {"id": 4, "name": "Child", "parent": 3, "components": [{"type": "IndexLoudMark"}]},
  {"id": 5, "name": "B", "components": [{"type": "IndexLoudMark"}, {"type": "IndexMark"}]}
]})";

template <class T>
std::vector<T*> Listed(const World& world, bool includeInactive) {
    std::vector<T*> out;
    for (T* c : world.ComponentsOfType<T>(includeInactive)) out.push_back(c);
    return out;
}

template <class T>
void ExpectSameAsSearch(const World& world, const std::string& step) {
    // Comparing vectors of pointers demands the same instances in the same order, with none
    // missing or doubled.
    for (bool inactive : {false, true}) {
        EXPECT_EQ(Listed<T>(world, inactive), world.FindAll<T>(inactive))
            << step << (inactive ? " (inactive too)" : "");
    }
}

TEST(ComponentIndex, ListsWhatASearchFindsInItsOrder) {
    World world;
    ASSERT_TRUE(world.OpenSceneFromJson("T", kScene));
    ExpectSameAsSearch<Mark>(world, "loaded");  // the list is made here
    ExpectSameAsSearch<LoudMark>(world, "loaded");
    // A fixed count, because two answers wrong in the same way would still match each other.
    EXPECT_EQ(Listed<Mark>(world, false).size(), 3u)
        << "A's, B's two; not the hidden or the template";

    // Both pointers belong to the first scene, so the step that opens another one comes after
    // their last use.
    SceneObject* a = world.FindByPath("A");
    SceneObject* b = world.FindByPath("B");
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"added to an older object", [&] { a->AttachComponent<LoudMark>(); }},
        {"a new object", [&] { world.CreateObject("C")->AttachComponent<Mark>(); }},
        {"a copy of the template", [&] { world.Instantiate(*world.FindByPath("Part")); }},
        {"disabled", [&] { a->FindComponent<Mark>()->SetEnabled(false); }},
        {"deactivated", [&] { b->SetLive(false); }},
        {"shown again", [&] { world.FindByPath("Hidden")->SetLive(true); }},
        {"component destroyed",
         [&] {
             // This is the LoudMark the first step attached; A keeps its disabled Mark.
             world.Destroy(a->FindComponent<LoudMark>());
             world.Step(0.016f);
         }},
        {"destroy queued", [&] { world.Destroy(world.FindByPath("C")); }},
        {"object destroyed", [&] { world.Step(0.016f); }},
        {"object with children destroyed",
         [&] {
             // Finds the copy made earlier, not the template of the same name. Destroy only
             // queues, so the list being walked stays as it is until the Step below.
             for (const auto& o : world.objects()) {
                 if (o->name == "Part" && !o->isTemplate()) world.Destroy(o.get());
             }
             world.Step(0.016f);
         }},
        {"another scene", [&] { ASSERT_TRUE(world.OpenSceneFromJson("T2", kScene)); }},
    };
    // An ASSERT that fails inside a step leaves only that lambda; the comparisons still run.
    for (const auto& [name, step] : steps) {
        step();
        ExpectSameAsSearch<Mark>(world, name);
        ExpectSameAsSearch<LoudMark>(world, name);
        ExpectSameAsSearch<Other>(world, name);  // made only after the first change
    }
}

}  // namespace
}  // namespace bt
