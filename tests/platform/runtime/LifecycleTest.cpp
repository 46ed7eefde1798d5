// The order of lifecycle calls, recorded by components that log every hook they receive.

#include <gtest/gtest.h>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Components built from JSON have no way to receive a reference from the test, so they reach the
// log through this pointer. The fixture sets it before each test body and clears it afterwards.
std::vector<std::string>* gCalls = nullptr;

// Each hook appends "label.hook" to one shared list, so the list shows the order across objects as
// well as within one, for example "a.Awake" before "b.Awake".
class Recorder : public Component {
  public:
    std::string label;
    void Record(const char* hook) { gCalls->push_back(label + "." + hook); }
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void AfterUpdate() override { Record("AfterUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
};

// The initializer runs before main, so the loader can already resolve the type name "Recorder" and
// its "label" field when a test opens a scene. Nothing reads the flag, hence maybe_unused.
[[maybe_unused]] const bool kRegistered =
    Reflect<Recorder>("Recorder").Field("label", &Recorder::label).Register();

class Idle : public Component {};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }
    // Returns the calls logged since the last Take and leaves the list empty, so each expectation
    // covers one stretch of the test.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
    World world;
};

constexpr const char* kTwoObjects = R"({"objects": [
  {"id": 1, "name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}]},
  {"id": 2, "name": "B", "parent": 1, "components": [{"type": "Recorder", "fields": {"label": "b"}}]}
]})";

TEST_F(LifecycleTest, SceneLoadAwakensEveryObjectBeforeAnyStarts) {
    ASSERT_TRUE(world.OpenSceneFromJson("Test", kTwoObjects));
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    // With the fixed step equal to the frame length, exactly one fixed step falls into the frame
    // and FixedUpdate shows up once per object.
    world.time().stepSeconds = 0.02f;
    world.Step(0.02f);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                        "a.Update", "b.Update", "a.AfterUpdate", "b.AfterUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameChildrenLast) {
    ASSERT_TRUE(world.OpenSceneFromJson("Test", kTwoObjects));
    world.Step(0.01f);
    SceneObject* a = world.FindByPath("A");
    Ref<SceneObject> ref(a);
    Ref<SceneObject> child(world.FindByPath("A/B"));
    // Drops what the load and the first frame logged.
    Take();
    world.Destroy(a);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    world.Step(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(child);
    auto got = Take();
    // The last frame may log its ordinary hooks before the teardown, so only the final four
    // entries are compared. Disabling goes parent first, destroying goes child first.
    std::vector<std::string> tail(got.end() - 4, got.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "b.OnDestroy",
                                              "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsAwakeOnlyWhenActivated) {
    SceneObject* o = world.CreateObject("Later");
    o->SetLive(false);
    // Attaching to an object that is not live runs no hook, which leaves time to set the label
    // before Awake uses it.
    auto* r = o->AttachComponent<Recorder>();
    r->label = "r";
    world.Step(0.01f);
    EXPECT_TRUE(Take().empty());
    o->SetLive(true);
    // Both hooks have run by the time SetLive returns; no Step is needed.
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    // Start is still pending here, because no frame has run since the activation. It has to wait
    // until the component is enabled again.
    r->SetEnabled(false);
    world.Step(0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable"}))
        << "a disabled component never starts";
    r->SetEnabled(true);
    world.Step(0.01f);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.AfterUpdate"}));
}

TEST_F(LifecycleTest, OnlyOverriddenHooksAreTicked) {
    // The mask covers the three per-frame hooks. Recorder also overrides Awake, Start and others,
    // yet they add no bits.
    EXPECT_EQ(HookMaskOf<Idle>(), 0u);
    EXPECT_EQ(HookMaskOf<Recorder>(), kHookUpdate | kHookFixedUpdate | kHookAfterUpdate);
}

TEST_F(LifecycleTest, MalformedScenesNameFileObjectAndFieldAndKeepTheOldScene) {
    // Gives the failing loads below a scene to preserve.
    ASSERT_TRUE(world.OpenSceneFromJson("Good", kTwoObjects));
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "scenes/Bad.json: not valid JSON"},
        {R"({"objects": [{"id": 1, "name": "X", "components": [{"type": "Nope"}]}]})",
         "scenes/Bad.json: object 1 'X': unknown component type 'Nope'"},
        {R"({"objects": [{"id": 7, "name": "Y", "components": [{"type": "Recorder", "fields": {"label": 5}}]}]})",
         "scenes/Bad.json: object 7 'Y': Recorder.label: expected a text"},
        {R"({"objects": [{"id": 3, "name": "Z", "parent": 9}]})",
         "scenes/Bad.json: object 3 'Z': field 'parent': no object with id 9"},
        {R"({"objects": [{"id": 4, "name": "W", "components": [{"type": "Recorder", "fields": {"nope": 1}}]}]})",
         "scenes/Bad.json: object 4 'W': Recorder.nope: no such field"},
        {R"({"objects": [{"id": 5, "name": ["V"]}]})",
         "scenes/Bad.json: object 5: field 'name': expected a text"},
    };
    // All cases share one world, so a failed load that damaged the open scene would show in the
    // two checks after the loop. The messages carry the path built from the scene name, "Bad"
    // becoming scenes/Bad.json.
    for (const auto& c : cases) {
        EXPECT_FALSE(world.OpenSceneFromJson("Bad", c.json));
        EXPECT_EQ(world.lastSceneError(), c.message);
    }
    EXPECT_EQ(world.activeSceneName(), "Good");
    EXPECT_NE(world.FindByPath("A/B"), nullptr);
}

}  // namespace
}  // namespace bt

namespace bt {
namespace {

// When object 2 is read, its parent 1 has not appeared yet. The child must still end up under the
// parent and count as live with it.
TEST(SceneOrder, AChildListedBeforeItsParentIsActiveWithIt) {
    World world;
    ASSERT_TRUE(world.OpenSceneFromJson("Order", R"({"objects": [
      {"id": 2, "name": "Child", "parent": 1},
      {"id": 1, "name": "Parent"}
    ]})"));
    EXPECT_TRUE(world.FindByPath("Parent/Child")->liveInTree());
}

}  // namespace
}  // namespace bt
