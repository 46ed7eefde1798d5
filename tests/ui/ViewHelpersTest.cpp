// The small view helpers of the menus and the race: random and preset colours on renderers,
// the fake-shadow switch, the desktop hider, and the two animation-state behaviours.

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/racing/GameOptions.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "platform/visual/MeshRenderer.h"
#include "ui/FadeAfterShown.h"
#include "ui/HideObjectForBuildStandalone.h"
#include "ui/HideObjectIfShadowsEnabled.h"
#include "ui/SetColorForMaskMaterial.h"
#include "ui/SetRandomColorForMaterial.h"

namespace bt {
namespace {

// Attaches each small view component to a bare object in a fresh World, changes the one thing it
// reacts to, and checks what it did to its renderer, label, object or animator. The colour helpers
// write overrides on the renderer, while the hiders and the fading label switch their own object
// off. Shadow quality, platform and animator controllers are set through static calls, so each
// test that depends on one sets it before it attaches the component.
TEST(SetRandomColorForMaterialTest, OneColourIsAlwaysTheOneApplied) {
    // The pick is random, so it is repeated; with a list of one, each round has to give the same
    // colour.
    for (int i = 0; i < 5; ++i) {
        World world;
        SceneObject* o = world.CreateObject("Crowd");
        // The object is off while the component is attached and its list filled, so the pick
        // happens at SetLive(true), when the colour is already there.
        o->SetLive(false);
        auto* renderer = o->AttachComponent<MeshRenderer>();
        o->AttachComponent<SetRandomColorForMaterial>()->Colors = {Color{0.2f, 0.4f, 0.6f, 1}};
        o->SetLive(true);
        EXPECT_FLOAT_EQ(renderer->GetColor("_Color").b, 0.6f);
        EXPECT_FLOAT_EQ(renderer->material.color.b, 1);  // the material itself is untouched
    }
}

TEST(SetRandomColorForMaterialTest, EmptyListLeavesTheRendererAlone) {
    World world;
    SceneObject* o = world.CreateObject("Crowd");
    auto* renderer = o->AttachComponent<MeshRenderer>();
    o->AttachComponent<SetRandomColorForMaterial>();
    // Not even a default colour may be written as an override.
    EXPECT_FALSE(renderer->HasPropertyOverrides());
}

TEST(SetColorForMaskMaterialTest, WritesColourAndSmoothnessAsOverrides) {
    World world;
    SceneObject* o = world.CreateObject("Body");
    auto* renderer = o->AttachComponent<MeshRenderer>();
    CarColorPreset red;
    red.m_Color = {1, 0, 0, 1};
    red.m_Smoothness = 0.9f;
    o->AttachComponent<SetColorForMaskMaterial>()->SetColor(red);
    EXPECT_FLOAT_EQ(renderer->GetColor("_Color").g, 0);
    EXPECT_FLOAT_EQ(renderer->GetFloat("_Smoothness"), 0.9f);
    // 0.5 is the material's own value: the 0.9 went to this renderer's override alone.
    EXPECT_FLOAT_EQ(renderer->material.smoothness, 0.5f);
}

TEST(FadeAfterShownTest, HoldsFadesHidesAndStartsAgainOnANewText) {
    World world;
    SceneObject* o = world.CreateObject("Gain");
    auto* label = o->AttachComponent<Text>();
    // An opacity other than 1 shows whether the label gets its own value back or is just made
    // fully opaque.
    label->color.a = 0.8f;
    o->AttachComponent<FadeAfterShown>();
    label->text = "$5+";
    // 1.9 s in, the text is still held at its full opacity.
    for (int i = 0; i < 19; ++i) world.Step(0.1f);
    EXPECT_FLOAT_EQ(label->color.a, 0.8f) << "fully shown while held";
    label->text = "$9+";  // a new gain shows its whole time again
    // 2.2 s after the new text the label is part way through its fade. Had the clock not started
    // again it would stand at 4.1 s, long since hidden.
    for (int i = 0; i < 22; ++i) world.Step(0.1f);
    EXPECT_TRUE(o->liveSelf());
    EXPECT_LT(label->color.a, 0.8f);
    EXPECT_GT(label->color.a, 0.0f);
    // 2.6 s after the new text the fade is over and the object has switched itself off.
    for (int i = 0; i < 4; ++i) world.Step(0.1f);
    EXPECT_FALSE(o->liveSelf());
    EXPECT_FLOAT_EQ(label->color.a, 0.8f) << "its own opacity back for the next showing";
    // The text is the same as before; switching the object on is enough to start a new showing.
    o->SetLive(true);
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(label->color.a, 0.8f);
}

TEST(HideObjectIfShadowsEnabledTest, FollowsTheShadowQuality) {
    World world;
    GameOptions::SetShadowQuality(ShadowQuality::Off);
    SceneObject* blob = world.CreateObject("Blob");
    blob->AttachComponent<HideObjectIfShadowsEnabled>();
    EXPECT_TRUE(blob->liveSelf());
    // There is no step between the change and the check, so the object has to follow the setting
    // at once.
    GameOptions::SetShadowQuality(ShadowQuality::High);
    EXPECT_FALSE(blob->liveSelf());
    GameOptions::SetShadowQuality(ShadowQuality::Off);
    EXPECT_TRUE(blob->liveSelf());
}

TEST(HideObjectIfShadowsEnabledTest, HiddenWhenCreatedWithShadowsOn) {
    World world;
    // Low counts as shadows on, just as High does. The quality is set first, so the component has
    // to read it on arrival and not wait for a change.
    GameOptions::SetShadowQuality(ShadowQuality::Low);
    SceneObject* blob = world.CreateObject("Blob");
    blob->AttachComponent<HideObjectIfShadowsEnabled>();
    EXPECT_FALSE(blob->liveSelf());
}

TEST(HideObjectForBuildStandaloneTest, HiddenOnDesktopOnly) {
    World world;
    Application::SetPlatform(AppPlatform::Desktop);
    SceneObject* desktop = world.CreateObject("Stick");
    desktop->AttachComponent<HideObjectForBuildStandalone>();
    Application::SetPlatform(AppPlatform::Phone);
    SceneObject* phone = world.CreateObject("Stick");
    phone->AttachComponent<HideObjectForBuildStandalone>();
    // The phone's object stays shown although the platform is the desktop again: what counts is
    // the platform at the time the component was attached.
    Application::SetPlatform(AppPlatform::Desktop);
    EXPECT_FALSE(desktop->liveSelf());
    EXPECT_TRUE(phone->liveSelf());
}

// Open sets "IsOpen" on entering and clears it on leaving; "Go" is reset when Open is left, so
// a "Go" set while Open ran does not fire again later.
constexpr const char* kBehaviours = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Back", "type": "trigger"},
                 {"name": "IsOpen", "type": "bool"}],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"length": 1}},
    {"name": "Open", "clip": {"length": 1}, "behaviours": [
      {"type": "SwitchBoolState",
       "fields": {"OnEnter": true, "BoolStateName": "IsOpen", "NewValue": true}},
      {"type": "SwitchBoolState",
       "fields": {"OnExit": true, "BoolStateName": "IsOpen", "NewValue": false}},
      {"type": "ResetTriggerState", "fields": {"OnExit": true, "TriggerName": "Go"}}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Open", "conditions": [{"parameter": "Go", "mode": "If"}]},
    {"from": "Open", "to": "Idle", "conditions": [{"parameter": "Back", "mode": "If"}]}
  ]
})";

TEST(StateBehavioursTest, SwitchBoolAndResetTriggerActOnTheirFlags) {
    std::string error;
    auto controller = AnimatorController::Parse(kBehaviours, "Behaviours", error);
    ASSERT_TRUE(controller) << error;
    // The animator looks its controller up by this name, so it is provided before the animator is
    // given the name.
    AnimatorController::Provide("UiBehavioursTest", controller);
    World world;
    auto* animator = world.CreateObject("Panel")->AttachComponent<Animator>();
    animator->controller = "UiBehavioursTest";
    // Lets the animator settle in Idle, the default state, before a trigger is set.
    world.Step(0.1f);
    animator->SetTrigger("Go");
    world.Step(0.1f);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_TRUE(animator->GetBool("IsOpen"));

    // Open has no transition that uses "Go", so nothing there would consume it. Left set, it would
    // send Idle straight back to Open on the step after the return, which is why one more step is
    // run before the last check.
    animator->SetTrigger("Go");  // stale while open
    animator->SetTrigger("Back");
    world.Step(0.1f);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->GetBool("IsOpen"));
    world.Step(0.1f);
    EXPECT_TRUE(animator->IsInState("Idle"));  // the stale "Go" was reset on leaving
    AnimatorController::ClearCache();
}

}  // namespace
}  // namespace bt
