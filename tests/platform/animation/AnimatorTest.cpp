// The animator: parameters, transitions, clip events once per pass, state behaviours.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {
namespace {

// Steps animators through controllers written as JSON and checks the current state, the methods
// called by clip events, the state hooks and the joint transforms. A controller is parsed from
// text, stored under a name with Provide and picked up by an Animator whose controller field holds
// that name. A step takes transitions first and then moves the clip on, so a trigger set before a
// step already has that step's time in its new state. Further tests feed in faulty JSON or load
// the controllers kept as assets.
class SlapReceiver : public Component {
  public:
    int hits = 0;
    std::string lastClip;
    void OnSlapHit() { ++hits; }
    void PlaySound(std::string clip) { lastClip = std::move(clip); }
};
// Registration runs while the program starts, before the tests, so that clip events can find these
// methods by name. The names must match the "function" entries in the JSON below.
[[maybe_unused]] const bool kReceiver = Reflect<SlapReceiver>("SlapReceiver")
                                            .Method("OnSlapHit", &SlapReceiver::OnSlapHit)
                                            .Method("PlaySound", &SlapReceiver::PlaySound)
                                            .Register();

// The hooks are created from the controller's JSON, so a test holds no pointer to them. They write
// here instead, and SetUp empties the list.
std::vector<std::string> gBehaviourLog;
class RecordState : public StateHook {
  public:
    std::string tag = "x";
    bool resetOnExit = false;
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        gBehaviourLog.push_back("enter " + std::string(s.name) + " " + tag);
    }
    void OnStateExit(Animator& a, const AnimatorStateInfo& s) override {
        gBehaviourLog.push_back("exit " + std::string(s.name) + " " + tag);
        if (resetOnExit) a.ResetTrigger("Slap");
    }
};
// Registered under the name used by "type" in the JSON; "fields" can set just the members listed
// here.
[[maybe_unused]] const bool kBehaviour = RegisterBehaviour<RecordState>("RecordState")
                                             .Field("tag", &RecordState::tag)
                                             .Field("resetOnExit", &RecordState::resetOnExit)
                                             .Register();

// Slap can start from any state and leaves by its exit time, without a condition. Run has no
// transition of its own back, so it keeps looping and its event comes at 0.1, 0.6, 1.1 and 1.6 s.
// No transition reads MyTurn; it is there for the parameter test.
constexpr const char* kFighter = R"({
  "parameters": [{"name": "Slap", "type": "trigger"}, {"name": "MyTurn", "type": "float"},
                 {"name": "startRunning", "type": "bool"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 1, "loop": true,
        "events": [{"time": 0.5, "function": "PlaySound", "argument": "breath"}]}},
    {"name": "Slap", "clip": {"length": 0.8, "events": [{"time": 0.4, "function": "OnSlapHit"}]},
     "behaviours": [{"type": "RecordState", "fields": {"tag": "slap"}}]},
    {"name": "Run", "clip": {"length": 0.5, "loop": true,
        "events": [{"time": 0.1, "function": "OnSlapHit"}]}}
  ],
  "transitions": [
    {"from": "Any", "to": "Slap", "conditions": [{"parameter": "Slap", "mode": "If"}]},
    {"from": "Slap", "to": "Idle", "hasExitTime": true, "exitTime": 1},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "startRunning", "mode": "If"}]}
  ]})";

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto c = AnimatorController::Parse(kFighter, "animators/Fighter.json", error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on without
        // an animator.
        ASSERT_TRUE(c) << error;
        // The name differs from "Fighter", which a later test loads from the assets.
        AnimatorController::Provide("TestFighter", c);
        SceneObject* o = world.CreateObject("Fighter");
        receiver = o->AttachComponent<SlapReceiver>();
        animator = o->AttachComponent<Animator>();
        animator->controller = "TestFighter";
        gBehaviourLog.clear();
    }
    World world;
    SlapReceiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsSlapEventFiresOnceThenBackToIdle) {
    world.Step(0.1f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("Slap");
    world.Step(0.1f);  // transition, then 0.1 s into the slap
    EXPECT_EQ(animator->GetCurrentStateName(), "Slap");
    EXPECT_EQ(receiver->hits, 0);
    // Three more steps bring the slap from 0.1 s to its event at 0.4 s.
    for (int i = 0; i < 3; ++i) world.Step(0.1f);
    EXPECT_EQ(receiver->hits, 1);  // at 0.4 s exactly once
    // Another second carries the slap well past its 0.8 s, to show that the event does not come
    // again.
    for (int i = 0; i < 10; ++i) world.Step(0.1f);
    EXPECT_EQ(receiver->hits, 1);
    EXPECT_TRUE(animator->IsInState("Idle"));  // left at its exit time
    EXPECT_EQ(gBehaviourLog, (std::vector<std::string>{"enter Slap slap", "exit Slap slap"}));
    EXPECT_FALSE(animator->GetBool("Slap"));  // the trigger was consumed
}

TEST_F(AnimatorTest, LoopingClipEventFiresOncePerPassEvenInLongFrames) {
    animator->SetBool("startRunning", true);
    // A step of no length takes the transition but leaves the clip at 0, so the times below count
    // from the start of Run.
    world.Step(0.0f);  // into Run at time 0
    EXPECT_TRUE(animator->IsInState("Run"));
    for (int i = 0; i < 50; ++i) world.Step(0.01f);  // 0.5 s: one pass
    EXPECT_EQ(receiver->hits, 1);
    // Going from 0.5 s to 1.5 s passes the event at 0.6 and at 1.1, so two calls come from a
    // single step.
    world.Step(1.0f);  // two more passes in one frame
    EXPECT_EQ(receiver->hits, 3);
    world.Step(0.05f);  // 1.55 s: no new crossing of 1.6
    EXPECT_EQ(receiver->hits, 3);
    world.Step(0.06f);  // passes 1.6
    EXPECT_EQ(receiver->hits, 4);
}

TEST_F(AnimatorTest, EventArgumentsReachTheMethod) {
    // One step of 0.6 s passes Idle's event at 0.5 s.
    world.Step(0.6f);
    EXPECT_EQ(receiver->lastClip, "breath");
}

TEST_F(AnimatorTest, SpeedAndClockRateScaleTheClip) {
    animator->speed = 2;
    world.time().clockRate = 0.5f;
    animator->SetTrigger("Slap");
    world.Step(0.1f);   // enters Slap; 0.05 s of game time * 2
    // The halved clock and doubled speed cancel out, so 0.45 s of steps is 0.45 s of clip, just
    // past the event at 0.4. With the speed left out it would be 0.225 s, and no hit.
    world.Step(0.35f);  // 0.1 + 0.35 = 0.45 s of clip time
    EXPECT_EQ(receiver->hits, 1);
}

TEST_F(AnimatorTest, UnknownParameterWarnsOnceAndMissingReceiverOnce) {
    LogCapture log;
    // Five calls with the same unknown name give one warning, so code that sets a parameter every
    // frame does not flood the log.
    for (int i = 0; i < 5; ++i) animator->SetFloat("NoSuch", 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // An id made from the name reaches the same parameter as the name itself.
    animator->SetFloat(Animator::ParameterId("MyTurn"), 1);
    EXPECT_EQ(animator->GetFloat("MyTurn"), 1);
    world.Destroy(receiver);
    world.Step(0.1f);
    // Clearing here leaves the count below to the missing receiver alone, without the earlier
    // parameter warning.
    log.Clear();
    // Idle goes from 0.1 s to 2.6 s and passes its event at 0.5, 1.5 and 2.5: three misses, one
    // warning.
    for (int i = 0; i < 5; ++i) world.Step(0.5f);  // Idle's PlaySound several times
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("has no receiver"));
}

// The fragment is the part of the message that points at the faulty entry, mostly by its list and
// index.
struct BadCase {
    const char* name;
    const char* json;
    const char* fragment;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimatorParseErrorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AnimatorParseErrorTest, NamesTheFileAndTheEntry) {
    std::string error;
    // Parse reads no file here; the path passed in serves to label the error.
    EXPECT_FALSE(AnimatorController::Parse(GetParam().json, "animators/Bad.json", error));
    EXPECT_NE(error.find("animators/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// Each text breaks one rule, so the fragment can be tied to it. An index names the entry where the
// fault shows: with keys at 0.5 and then 0.2 it is keys[1], the one that goes back in time.
// BadBehaviourField relies on RecordState being registered above with a text tag, which the number
// 3 cannot fill.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorParseErrorTest,
    ::testing::Values(
        BadCase{"NotJson", "{", "not valid JSON"},
        BadCase{"NoStates", R"({"states": []})", "at least one state"},
        BadCase{"BadType",
                R"({"parameters": [{"name": "a", "type": "vec"}], "states": [{"name": "S"}]})",
                "parameters[0]"},
        BadCase{"UnknownTarget",
                R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "T"}]})",
                "transitions[0]"},
        BadCase{"UnknownParameter",
                R"({"states": [{"name": "S"}], "transitions": [{"from": "Any", "to": "S",
                    "conditions": [{"parameter": "Nope"}]}]})",
                "conditions[0]"},
        BadCase{
            "EventOutsideClip",
            R"({"states": [{"name": "S", "clip": {"length": 1, "events": [{"time": 2, "function": "F"}]}}]})",
            "events[0]"},
        BadCase{"UnknownBehaviour", R"({"states": [{"name": "S", "behaviours": ["Nope"]}]})",
                "behaviours[0]"},
        BadCase{
            "BadBehaviourField",
            R"({"states": [{"name": "S", "behaviours": [{"type": "RecordState", "fields": {"tag": 3}}]}]})",
            "RecordState.tag"},
        BadCase{
            "PoseWithoutJoint",
            R"({"states": [{"name": "S", "clip": {"poses": [{"keys": [{"time": 0, "rotation": [0, 0, 0]}]}]}}]})",
            "'S' clip poses[0]: joint is missing"},
        BadCase{"PoseKeyNotAVector",
                R"({"states": [{"name": "S", "clip": {"poses": [{"joint": "Head",
                    "keys": [{"time": 0, "rotation": [0, 0]}]}]}}]})",
                "poses[0] keys[0]: rotation must be three numbers"},
        BadCase{"PoseKeyOutsideClip",
                R"({"states": [{"name": "S", "clip": {"length": 1, "poses": [{"joint": "Head",
                    "keys": [{"time": 1.5, "position": [0, 0, 0]}]}]}}]})",
                "keys[0]: time lies outside"},
        BadCase{"PoseKeysOutOfOrder",
                R"({"states": [{"name": "S", "clip": {"poses": [{"joint": "Head", "keys": [
                    {"time": 0.5, "rotation": [0, 0, 0]}, {"time": 0.2, "rotation": [0, 0, 0]}]}]}}]})",
                "keys[1]: keys must be in time order"},
        BadCase{
            "PoseKeyEmpty",
            R"({"states": [{"name": "S", "clip": {"poses": [{"joint": "Head", "keys": [{"time": 0}]}]}}]})",
            "a key needs a rotation or a position"},
        BadCase{"PoseJointTwice",
                R"({"states": [{"name": "S", "clip": {"poses": [
                    {"joint": "Head", "keys": [{"time": 0, "rotation": [0, 0, 0]}]},
                    {"joint": "Head", "keys": [{"time": 0, "rotation": [0, 0, 0]}]}]}}]})",
                "poses[1]: joint 'Head' is keyed twice"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- joint poses ------------------------------------------------------------------------------

constexpr const char* kPosed = R"({
  "parameters": [{"name": "Slap", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 1, "loop": true, "blend": 0, "poses": [
        {"joint": "Hips", "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 0.5, "position": [0, 0.1, 0]},
                                   {"time": 1, "position": [0, 0, 0]}]}]}},
    {"name": "Slap", "clip": {"length": 1, "blend": 0.2, "poses": [
        {"joint": "UpperArm.R", "keys": [{"time": 0, "rotation": [0, 0, 0]},
                                         {"time": 0.5, "rotation": [-90, 0, 0], "position": [0, 0, 0.2]},
                                         {"time": 1, "rotation": [-90, 0, 0]}]},
        {"joint": "Missing", "keys": [{"time": 0, "rotation": [10, 0, 0]}]}]}}
  ],
  "transitions": [{"from": "Any", "to": "Slap", "conditions": [{"parameter": "Slap", "mode": "If"}]}]})";

// Builds a figure of Hips, Spine and UpperArm.R, each under the one before, for the controller
// above. Idle keys the hips and Slap keys the arm, so a change of state shows both a joint that
// gains keys and one that loses them. The object names must equal the joint names in the JSON, and
// none is called "Missing".
class AnimatorPoseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        auto c = AnimatorController::Parse(kPosed, "animators/Posed.json", error);
        ASSERT_TRUE(c) << error;
        AnimatorController::Provide("Posed", c);
        SceneObject* root = world.CreateObject("Figure");
        animator = root->AttachComponent<Animator>();
        animator->controller = "Posed";
        hips = world.CreateObject("Hips");
        hips->transform().SetParent(&root->transform(), false);
        // The hips rest at a height of 1, so a keyed offset of 0.1 shows as 1.1 and cannot be
        // mistaken for an absolute position.
        hips->transform().localPosition = Vector3(0, 1, 0);
        SceneObject* spine = world.CreateObject("Spine");
        spine->transform().SetParent(&hips->transform(), false);
        // The arm lies three levels below the animator's object, so the joint search has to go
        // deeper than direct children.
        arm = world.CreateObject("UpperArm.R");
        arm->transform().SetParent(&spine->transform(), false);
        arm->transform().localPosition = Vector3(0.4f, 0.5f, 0);
        arm->transform().SetLocalEulerAngles(Vector3(0, 0, 10));  // its pose in the scene
        // Taken before the first step, while the arm still has its scene pose; ArmTurn measures
        // from it.
        rest = arm->transform().localRotation;
    }
    [[nodiscard]] float ArmTurn() const {  // degrees away from the scene pose
        // The inverse of the rest pose times the present one leaves the turn made since. Its angle
        // has no direction, so a key of -90 reads as 90.
        return glm::degrees(glm::angle(glm::inverse(rest) * arm->transform().localRotation));
    }
    World world;
    Animator* animator = nullptr;
    SceneObject* hips = nullptr;
    SceneObject* arm = nullptr;
    Quaternion rest;
};

TEST_F(AnimatorPoseTest, KeysAreOffsetsFromTheScenePoseFoundByJointName) {
    auto c = AnimatorController::Load("Posed");
    ASSERT_TRUE(c);
    // A joint is listed even when the figure has no object of that name.
    EXPECT_EQ(c->joints, (std::vector<std::string>{"Hips", "UpperArm.R", "Missing"}));
    world.Step(0.25f);  // Idle at 0.25 s: half way up the bob; the arm is not keyed here
    // At 0.25 s the offset is half of 0.1, so the hips stand at 1 + 0.05.
    EXPECT_NEAR(hips->transform().localPosition.y, 1.05f, 1e-4f);
    EXPECT_NEAR(ArmTurn(), 0, 1e-3f);
    world.Step(0.25f);
    EXPECT_NEAR(hips->transform().localPosition.y, 1.1f, 1e-4f);
    // 0.5 + 0.75 = 1.25 s, which is 0.25 s into a loop of 1 s, so the height of the first check
    // returns.
    world.Step(0.75f);  // the loop wraps: 0.25 s into the second pass
    EXPECT_NEAR(hips->transform().localPosition.y, 1.05f, 1e-4f);
}

TEST_F(AnimatorPoseTest, AStateChangeBlendsInAndUnkeyedJointsGoHome) {
    // Puts Idle at the top of its bob, with the hips at 1.1, so the blend has a distance to cover.
    world.Step(0.5f);
    animator->SetTrigger("Slap");
    world.Step(0.1f);  // 0.1 s into Slap: the key says 18 degrees, the blend lets half of it in
    // The key reaches 90 degrees in 0.5 s, so 0.1 s gives 18. The blend of 0.2 s is half done by
    // then, leaving about 9.
    EXPECT_NEAR(ArmTurn(), 18 * 0.5f, 0.5f);
    EXPECT_NEAR(hips->transform().localPosition.y, 1.1f - 0.1f * 0.5f, 1e-3f);  // blending home
    world.Step(0.4f);  // at the key: fully -90 about x after the scene's own 10 about z
    EXPECT_NEAR(ArmTurn(), 90, 0.1f);
    // The key is multiplied on the right of the rest pose, so it turns the arm about its own axes,
    // as already tilted by the scene.
    Quaternion expected = rest * QuaternionFromEuler(Vector3(-90, 0, 0));
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::abs(glm::dot(expected, arm->transform().localRotation)), 1, 1e-4f);
    EXPECT_NEAR(arm->transform().localPosition.z, 0.2f, 1e-4f);
    EXPECT_NEAR(hips->transform().localPosition.y, 1.0f, 1e-4f);
    world.Step(0.25f);  // a key without a position holds the one before
    EXPECT_NEAR(arm->transform().localPosition.z, 0.2f, 1e-4f);
}

TEST_F(AnimatorPoseTest, ADisabledAnimatorLeavesTheJointsWhereTheyAre) {
    animator->SetTrigger("Slap");
    // The two steps reach 0.7 s, past the blend and between two keys of -90, so the arm is fully
    // turned when the animator is switched off.
    world.Step(0.5f);
    world.Step(0.2f);
    float turned = ArmTurn();
    animator->SetEnabled(false);
    arm->transform().localPosition = Vector3(5, 5, 5);  // a ragdoll has taken over
    world.Step(0.2f);
    EXPECT_EQ(arm->transform().localPosition, Vector3(5, 5, 5));
    // Switching off does not return the joint to its rest pose either: the turn stays as it was.
    EXPECT_NEAR(ArmTurn(), turned, 1e-3f);
}

TEST(AnimatorPoseFiles, TheShippedClipsKeyJointsAndKeepTheirTimings) {
    // Makes the load below read the asset afresh, not a controller left in the cache by an earlier
    // test.
    AnimatorController::ClearCache();
    std::string error;
    auto fighter = AnimatorController::Load("Fighter", &error);
    ASSERT_TRUE(fighter) << error;
    for (const auto& state : fighter->states) {
        EXPECT_FALSE(state.clip.poses.empty()) << state.name << " has no poses";
    }
    // These figures pin the timing of the shipped slap: whoever changes its length or the moment
    // of its event must change them here as well.
    const auto& slap = fighter->states[static_cast<size_t>(fighter->FindState("Slap0"))].clip;
    EXPECT_FLOAT_EQ(slap.length, 0.8f);
    ASSERT_EQ(slap.events.size(), 1u);
    EXPECT_FLOAT_EQ(slap.events[0].time, 0.35f);
    for (const char* joint : {"Hips", "Spine", "Head", "UpperArm.R", "LowerArm.R"})
        EXPECT_NE(std::find(fighter->joints.begin(), fighter->joints.end(), joint),
                  fighter->joints.end())
            << joint;
    ASSERT_TRUE(AnimatorController::Load("Boy", &error)) << error;
}

TEST(AnimatorLoadTest, MissingAssetLogsOnceAndStaysIdle) {
    World world;
    LogCapture log;
    auto* a = world.CreateObject("W")->AttachComponent<Animator>();
    a->controller = "DoesNotExist";
    // Setting a trigger on a controller that could not be loaded must do no harm and add no second
    // error to the three steps that follow.
    a->SetTrigger("Show");
    for (int i = 0; i < 3; ++i) world.Step(0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The error shows the path built from the name: the animators folder, then the name with .json
    // added.
    EXPECT_TRUE(log.Contains("animators/DoesNotExist.json"));
    EXPECT_FALSE(a->IsLoaded());
}

TEST(AnimatorLoadTest, WindowControllerLoadsFromAssets) {
    World world;
    auto* a = world.CreateObject("Window")->AttachComponent<Animator>();
    a->controller = "Window";
    // The controller is available before the first step, so a trigger set straight away is kept.
    ASSERT_TRUE(a->IsLoaded());
    a->SetTrigger("Show");
    // The trigger is acted on in the next step, so the state is checked after it.
    world.Step(0.1f);
    EXPECT_TRUE(a->IsInState("Shown"));
    a->SetTrigger("Hide");
    world.Step(0.1f);
    EXPECT_TRUE(a->IsInState("Hidden"));
}

}  // namespace
}  // namespace bt
