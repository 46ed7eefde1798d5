// Widgets against the pointer: hit testing front to back, click bindings by name, pointer
// handlers, focus and typed text, the on-screen stick.

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/OnScreenStick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/WidgetGroup.h"
#include "platform/ui/WidgetHitTester.h"

namespace bt {
namespace {

// Shared record of what the widgets called. UiProbe appends one string per call, and most tests
// compare the whole vector, so a missing, extra or reordered call fails. It is global because the
// probes are created from scene JSON, where a test cannot hand them a place to write.
std::vector<std::string> gCalls;

// The receiving end of bindings and pointer events.
class UiProbe : public Component, public PressHandler, public ReleaseHandler {
  public:
    void Hit() { gCalls.push_back("Hit"); }
    // Each method writes its own prefix, so an entry shows which method a binding reached and the
    // value after conversion: the JSON argument "42" ends up as "int 42".
    void TakeInt(int v) { gCalls.push_back("int " + std::to_string(v)); }
    void TakeText(std::string v) { gCalls.push_back("text " + v); }
    void TakeBool(bool v) { gCalls.push_back(v ? "bool true" : "bool false"); }
    // Records two names, the object carrying the probe and the object under the pointer. They
    // differ when the press lands on a child, as in "down Pad on Knob".
    void OnPress(const PointerPress& d) override {
        gCalls.push_back("down " + sceneObject().name + " on " +
                         (d.hitObject ? d.hitObject->name : "-"));
    }
    // hitObject is null when the release happens over no widget, and the entry then ends in "-".
    void OnPressEnd(const PointerPress& d) override {
        gCalls.push_back("up " + sceneObject().name + " on " +
                         (d.hitObject ? d.hitObject->name : "-"));
    }
};
// Runs during static initialisation, before a test loads a scene. The strings are what the JSON
// refers to under "type", "component" and "method", so changing one here means changing the scenes
// as well. The bool exists just to give the registration an initialiser to run in.
[[maybe_unused]] const bool kProbe = Reflect<UiProbe>("UiProbe")
                                         .Method("Hit", &UiProbe::Hit)
                                         .Method("TakeInt", &UiProbe::TakeInt)
                                         .Method("TakeText", &UiProbe::TakeText)
                                         .Method("TakeBool", &UiProbe::TakeBool)
                                         .Register();

// A hit tester whose priority a test can set, used to raise a canvas above another without
// touching its sortingOrder.
class FixedPriorityRaycaster : public WidgetHitTester {
  public:
    int sortOrder = 0;
    [[nodiscard]] int sortOrderPriority() const override { return sortOrder; }
};
[[maybe_unused]] const bool kRaycaster = Reflect<FixedPriorityRaycaster>("FixedPriorityRaycaster")
                                             .Field("sortOrder", &FixedPriorityRaycaster::sortOrder)
                                             .Register();

// googletest builds a new fixture for each test, so each one starts with an empty World. The usual
// course is to Load a scene, queue input, Step so that the world handles it, then check gCalls or
// the widgets.
class EventSystemTest : public ::testing::Test {
  protected:
    // gCalls outlives the fixture, so entries from the previous test have to be dropped here.
    void SetUp() override { gCalls.clear(); }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves Load alone: the
    // calling test's body carries on.
    void Load(const char* json) {
        ASSERT_TRUE(world.OpenSceneFromJson("Ui", json)) << world.lastSceneError();
    }
    SceneObject* Obj(const char* path) { return world.FindByPath(path); }
    // Gives "-" when no widget is hit, so tests compare plain strings and need no null check.
    std::string HitName(Vector2 p) {
        SceneObject* o = events().WidgetAt(p);
        return o ? o->name : "-";
    }
    EventSystem& events() { return world.Service<EventSystem>(); }
    InputState& input() { return world.Service<InputState>(); }
    void Step() { world.Step(0.02f); }
    // Queues the press and the release together, then runs two frames so that each of the two
    // events can have a frame of its own.
    void Tap(Vector2 p) {
        input().QueuePointer(true, p);
        input().QueuePointer(false, p);
        Step();
        Step();
    }
    World world;
};

// Two canvases: Main (order 0) with a panel and two overlapping buttons, and Popup (order 5),
// hidden. Buttons are 200 x 100 around their anchored positions from the screen centre.
constexpr const char* kLayers = R"({"objects": [
  {"id": 1, "name": "Main", "components": [{"type": "Canvas"}, {"type": "WidgetHitTester"}]},
  {"id": 2, "name": "Panel", "parent": 1,
   "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
   "components": [{"type": "Image"}]},
  {"id": 3, "name": "Back", "parent": 2, "rect": {"size": [200, 100], "position": [0, 0]},
   "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
      {"target": 9, "component": "UiProbe", "method": "TakeText", "argument": "back"}]}}]},
  {"id": 4, "name": "Front", "parent": 2, "rect": {"size": [200, 100], "position": [100, 0]},
   "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
      {"target": 9, "component": "UiProbe", "method": "TakeText", "argument": "front"}]}}]},
  {"id": 5, "name": "Label", "parent": 4, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
   "components": [{"type": "Text", "fields": {"text": "OK"}}]},
  {"id": 6, "name": "Popup", "active": false,
   "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}]},
  {"id": 7, "name": "Cover", "parent": 6, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
   "components": [{"type": "Image"}]},
  {"id": 9, "name": "Probe", "components": [{"type": "UiProbe"}]}
]})";

// Back spans x 440 to 640 and Front 540 to 740, so they overlap from 540 to 640. The points below
// are chosen to fall in one, in both, or in neither.
TEST_F(EventSystemTest, HitTestingGoesFrontToBackThroughNestedRectsAndCanvases) {
    Load(kLayers);
    const Vector2 centre{540, 960};
    // x is 450: inside Back, and left of where Front begins.
    EXPECT_EQ(HitName(centre + Vector2{-90, 0}), "Back");
    EXPECT_EQ(HitName(centre + Vector2{50, 0}), "Label");  // the later sibling's child
    EXPECT_EQ(HitName(centre + Vector2{190, 0}), "Label");
    // Panel's anchors stretch it over the whole canvas, so even a corner outside both buttons hits
    // it.
    EXPECT_EQ(HitName({5, 5}), "Panel");

    // Labels that are not raycast targets let the press reach the button.
    Obj("Main/Panel/Front/Label")->FindComponent<Text>()->raycastTarget = false;
    EXPECT_EQ(HitName(centre + Vector2{50, 0}), "Front");
    // A hidden widget is never hit.
    Obj("Main/Panel/Front")->SetLive(false);
    // Label goes with its hidden parent, which leaves Back as the front widget at x 590.
    EXPECT_EQ(HitName(centre + Vector2{50, 0}), "Back");

    // The hidden canvas takes nothing until it is shown; then it covers everything.
    Obj("Popup")->SetLive(true);
    EXPECT_EQ(HitName(centre), "Cover");
    Obj("Popup")->FindComponent<Canvas>()->SetEnabled(false);
    // Front is still hidden from the step above, so the centre, which lies on its left edge,
    // belongs to Back.
    EXPECT_EQ(HitName(centre), "Back");
    Obj("Popup")->FindComponent<Canvas>()->SetEnabled(true);
    // A group that does not block lets the pointer through to the canvas behind.
    Obj("Popup")->AttachComponent<WidgetGroup>()->blocksRaycasts = false;
    EXPECT_EQ(HitName(centre), "Back");
}

// Popup lists no tester in the scene and competes with its sortingOrder of 5. Main gets a tester
// that reports 10, and that number is compared in place of Main's own order of 0.
TEST_F(EventSystemTest, ATesterPriorityOverridesTheCanvasOrder) {
    Load(kLayers);
    Obj("Popup")->SetLive(true);
    const Vector2 back{540 - 90, 960};
    EXPECT_EQ(HitName(back), "Cover");  // sortingOrder 5 over 0
    // The stock tester is removed so that the fixed-priority one is the only tester left on Main.
    world.Destroy(Obj("Main")->FindComponent<WidgetHitTester>());
    Obj("Main")->AttachComponent<FixedPriorityRaycaster>()->sortOrder = 10;
    Step();
    EXPECT_EQ(HitName(back), "Back");
    // A canvas whose testers are all off takes nothing.
    Obj("Main")->FindComponent<FixedPriorityRaycaster>()->SetEnabled(false);
    // Main's canvas is still enabled here; switching off its one tester is enough to let the point
    // through to Popup.
    EXPECT_EQ(HitName(back), "Cover");
}

TEST_F(EventSystemTest, ScaleAppliesAboutThePivotOfEveryLevel) {
    Load(kLayers);
    Obj("Main/Panel/Back")->transform().relativeScale = {0.5f, 0.5f, 1};
    auto rect = events().ScreenRectOf(*Obj("Main/Panel/Back"));
    ASSERT_TRUE(rect);
    // Half of 200 x 100 is 100 x 50. The centre stays at (540, 960), so the rect starts at (490,
    // 935).
    EXPECT_EQ(*rect, (Rect{540 - 50, 960 - 25, 100, 50}));
    // The panel scaled about its centre pulls the buttons toward it.
    Obj("Main/Panel")->transform().relativeScale = {0.5f, 0.5f, 1};
    auto front = events().ScreenRectOf(*Obj("Main/Panel/Front"));
    ASSERT_TRUE(front);
    // Front's own scale is still 1. Panel's half scale brings its offset of 100 down to 50 and its
    // size to 100 x 50, so the rect starts at x 540 + 50 - 50 = 540.
    EXPECT_EQ(*front, (Rect{540 + 50 - 50, 960 - 25, 100, 50}));
    EXPECT_FALSE(events().ScreenRectOf(*Obj("Probe")));  // not under a canvas
}

// The tap is at x 450, clear of Front. The press and the release together must add one entry, not
// one each.
TEST_F(EventSystemTest, ATapOnAButtonCallsItsBindingOnce) {
    Load(kLayers);
    Tap({540 - 90, 960});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"text back"}));
}

TEST_F(EventSystemTest, ANonInteractableButtonDoesNothing) {
    Load(kLayers);
    auto* button = Obj("Main/Panel/Back")->FindComponent<Button>();
    int listened = 0;
    // The result of AddListener is held until the end of the test, because the last check still
    // expects the listener to be called.
    auto heard = button->AddListener([&] { ++listened; });
    button->interactable = false;
    Tap({540 - 90, 960});
    // A direct Click() is refused just like the tap: it returns false and runs neither the
    // bindings nor the listener.
    EXPECT_FALSE(button->Click());
    EXPECT_TRUE(gCalls.empty());
    EXPECT_EQ(listened, 0);
    EXPECT_EQ(button->CurrentTint(), button->colors.disabledColor);

    // A group above it that forbids input does the same.
    button->interactable = true;
    // The group sits on Panel, the button's parent, so this shows the flag reaching down to
    // descendants while the button's own flag is true.
    Obj("Main/Panel")->AttachComponent<WidgetGroup>()->interactable = false;
    Tap({540 - 90, 960});
    EXPECT_TRUE(gCalls.empty());

    Obj("Main/Panel")->FindComponent<WidgetGroup>()->interactable = true;
    Tap({540 - 90, 960});
    // One entry and one listener call: the taps refused earlier were dropped, not saved up for
    // when input is allowed again.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"text back"}));
    EXPECT_EQ(listened, 1);
}

TEST_F(EventSystemTest, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    Load(kLayers);
    input().QueuePointer(true, {540 - 90, 960});
    Step();
    EXPECT_TRUE(Obj("Main/Panel/Back")->FindComponent<Button>()->IsPressed());
    // (5, 5) is over Panel, so the release does hit a widget, just not the one that was pressed.
    input().QueuePointer(false, {5, 5});
    Step();
    EXPECT_TRUE(gCalls.empty());
}

// Tests refer to Go's bindings by index, so their order matters. 0 converts its text to an int, 1
// cannot be converted, 2 names an unknown method, 3 leaves out the component and is found by
// method name, 4 takes no argument, and 5 calls the scene object itself. Check's binding stores no
// argument: with argumentKind 1 it receives the toggle's new state.
constexpr const char* kBindings = R"({"objects": [
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 2, "name": "Go", "parent": 1, "rect": {"size": [100, 100]},
   "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
      {"target": 9, "component": "UiProbe", "method": "TakeInt", "argument": "42"},
      {"target": 9, "component": "UiProbe", "method": "TakeInt", "argument": "lots"},
      {"target": 9, "component": "UiProbe", "method": "Nope"},
      {"target": 9, "method": "TakeText", "argument": "found by method"},
      {"target": 9, "component": "UiProbe", "method": "Hit"},
      {"target": 8, "component": "SceneObject", "method": "SetLive", "argument": "false"}]}}]},
  {"id": 3, "name": "Check", "parent": 1, "rect": {"size": [100, 100], "position": [0, 300]},
   "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"isOn": false, "onValueChanged": [
      {"target": 9, "component": "UiProbe", "method": "TakeBool", "argumentKind": 1}]}}]},
  {"id": 8, "name": "Door"},
  {"id": 9, "name": "Probe", "components": [{"type": "UiProbe"}]}
]})";

TEST_F(EventSystemTest, BindingsReachTheirMethodsByNameWithTheirArguments) {
    Load(kBindings);
    // The capture has to exist before the click, since the warnings are logged while the bindings
    // run.
    LogCapture log;
    // Click() reports true although two of the six bindings fail.
    EXPECT_TRUE(Obj("Canvas/Go")->FindComponent<Button>()->Click());
    EXPECT_EQ(gCalls, (std::vector<std::string>{"int 42", "text found by method", "Hit"}));
    EXPECT_FALSE(Obj("Door")->liveSelf());
    // The two bad bindings are named in the log and skipped.
    EXPECT_TRUE(log.Contains("Button 'Go' onClick[1]"));
    EXPECT_TRUE(log.Contains("'lots'"));
    EXPECT_TRUE(log.Contains("onClick[2]"));
    // An exact count, so a warning from one of the four good bindings would fail the test too.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST_F(EventSystemTest, ATogglePassesItsNewStateToDynamicBindings) {
    Load(kBindings);
    // Check sits 300 from the centre along y and starts off, so the first tap turns it on and the
    // second turns it off again.
    Tap({540, 960 + 300});
    Tap({540, 960 + 300});
    EXPECT_EQ(gCalls, (std::vector<std::string>{"bool true", "bool false"}));
}

TEST_F(EventSystemTest, ABindingToADestroyedObjectIsSkipped) {
    Load(kBindings);
    world.Destroy(Obj("Probe"));
    // Runs a frame after the destruction, so that the click happens with the probe already gone.
    Step();
    LogCapture log;
    Obj("Canvas/Go")->FindComponent<Button>()->Click();
    EXPECT_TRUE(gCalls.empty());
    EXPECT_TRUE(log.Contains("missing"));
    EXPECT_FALSE(Obj("Door")->liveSelf());  // the rest still ran
}

TEST_F(EventSystemTest, ACopiedButtonCallsIntoItsOwnCopyAndDropsCodeListeners) {
    Load(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
      {"id": 2, "name": "Row", "parent": 1, "template": true, "components": [{"type": "UiProbe"}]},
      {"id": 3, "name": "Go", "parent": 2, "rect": {"size": [100, 100]},
       "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
          {"target": 2, "component": "UiProbe", "method": "Hit"}]}}]}
    ]})");
    SceneObject* original = Obj("Canvas/Row");
    int listened = 0;
    auto heard = original->FindComponentInChildren<Button>(true)->AddListener([&] { ++listened; });
    // The copy is parented to the canvas, because a widget has no screen rect outside one and the
    // tap below could not reach it.
    SceneObject* copy = world.Instantiate(*original, &Obj("Canvas")->transform());
    auto* button = copy->FindComponentInChildren<Button>();
    ASSERT_NE(button, nullptr);
    // The template's binding targets id 2, the row itself. Copying has to redirect that reference
    // to the new row; otherwise clicks on the copy would call into the template.
    EXPECT_EQ(button->onClick.at(0).target.Get(), copy);
    EXPECT_EQ(button->ListenerCount(), 0);
    // Go has no position of its own and lands on the centre. The binding's "Hit" is expected last,
    // after the release has been delivered to the row's probe.
    Tap({540, 960});
    // The row's probe also handles the press, from its place above the button.
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"down Row(Clone) on Go", "up Row(Clone) on Go", "Hit"}));
    EXPECT_EQ(listened, 0);
}

// Pad is 400 wide but is no raycast target; Knob, 100 wide in its middle, is one. Only x 490 to
// 590 can therefore be hit along the centre line.
constexpr const char* kHandlers = R"({"objects": [
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 2, "name": "Pad", "parent": 1, "rect": {"size": [400, 400]},
   "components": [{"type": "Image", "fields": {"raycastTarget": false}}, {"type": "UiProbe"}]},
  {"id": 3, "name": "Knob", "parent": 2, "rect": {"size": [100, 100]},
   "components": [{"type": "Image"}]}
]})";

// The press lands on Knob, which has no handler, and climbs to Pad. Pad then gets the release as
// well, even though the pointer is over nothing by that time.
TEST_F(EventSystemTest, PressHandlersUpTheParentsGetDownAndTheUpWhereverItEnds) {
    Load(kHandlers);
    input().QueuePointer(true, {540, 960});
    Step();
    input().QueuePointer(false, {5, 5});
    Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"down Pad on Knob", "up Pad on -"}));
    // The pad itself is no target: a press beside the knob hits nothing.
    gCalls.clear();
    // x 690 is inside Pad (340 to 740) and outside Knob.
    Tap({540 + 150, 960});
    EXPECT_TRUE(gCalls.empty());
    EXPECT_FALSE(events().IsPointerOverWidget());
    // Checked first because the next line dereferences the result. That point must also count as
    // free for the ordinary hit test.
    ASSERT_TRUE(events().FindFreePoint());
    EXPECT_EQ(HitName(*events().FindFreePoint()), "-");
}

constexpr const char* kForm = R"({"objects": [
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 2, "name": "Name", "parent": 1, "rect": {"size": [400, 100]},
   "components": [{"type": "Image"}, {"type": "InputField", "fields": {"characterLimit": 4,
      "textComponent": 3, "onEndEdit": [
      {"target": 9, "component": "UiProbe", "method": "TakeText", "argumentKind": 1}]}}]},
  {"id": 3, "name": "Shown", "parent": 2, "components": [{"type": "Text", "fields": {"raycastTarget": false}}]},
  {"id": 4, "name": "Ok", "parent": 1, "rect": {"size": [100, 100], "position": [0, -400]},
   "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
      {"target": 9, "component": "UiProbe", "method": "Hit"}]}}]},
  {"id": 9, "name": "Probe", "components": [{"type": "UiProbe"}]}
]})";

TEST_F(EventSystemTest, AFocusedFieldTakesTypedTextUpToItsLimitAndReturnEndsTheEdit) {
    Load(kForm);
    auto* field = Obj("Canvas/Name")->FindComponent<InputField>();
    // The Step uses this text up. If it stayed queued, "abc" would turn up in the field once the
    // tap gives it focus.
    input().QueueText("abc");  // nobody is focused: lost
    Step();
    Tap({540, 960});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(events().CurrentSelected(), Obj("Canvas/Name"));
    input().QueueText("Zo\xC3\xABy!");  // five characters, one of two bytes
    Step();
    // The limit of 4 counts characters, not bytes: what is kept takes five bytes, and the "!" is
    // cut off.
    EXPECT_EQ(field->text, "Zo\xC3\xABy");
    input().QueueKey(KeyCode::Backspace, true);
    input().QueueKey(KeyCode::Backspace, false);
    Step();
    Step();
    // Backspace takes off the one-byte "y" and leaves the two-byte character before it whole.
    EXPECT_EQ(field->text, "Zo\xC3\xAB");
    EXPECT_EQ(Obj("Canvas/Name/Shown")->FindComponent<Text>()->text, "Zo\xC3\xAB");
    input().QueueKey(KeyCode::Return, true);
    Step();
    EXPECT_FALSE(field->isFocused());
    // Only onEndEdit is bound, so typing and deleting leave no entries; the single one carries the
    // final text.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"text Zo\xC3\xAB"}));
}

TEST_F(EventSystemTest, PressingElsewhereEndsTheEditAndSubmitPressesTheFocusedButton) {
    Load(kForm);
    auto* field = Obj("Canvas/Name")->FindComponent<InputField>();
    // Focus is given from code here, without a tap. (5, 5) is over no widget, and pressing there
    // still ends the edit.
    field->ActivateInputField();
    Tap({5, 5});
    EXPECT_FALSE(field->isFocused());
    // Nothing was typed, yet onEndEdit still fires and passes the empty text.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"text "}));
    gCalls.clear();

    Obj("Canvas/Ok")->FindComponent<Button>()->Select();
    input().QueueJoystickButton(0, true);  // a controller's submit
    Step();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Hit"}));
}

// The bar is 1000 wide around x 540, so it runs from 40 to 1040 and x maps to (x - 40) / 1000.
TEST_F(EventSystemTest, SliderFollowsADragAndLaysOutItsFill) {
    Load(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
      {"id": 2, "name": "Bar", "parent": 1, "rect": {"size": [1000, 50]},
       "components": [{"type": "Image"}, {"type": "Slider", "fields": {"fillRect": 3}}]},
      {"id": 3, "name": "Fill", "parent": 2, "components": [{"type": "Image", "fields": {"raycastTarget": false}}]}
    ]})");
    auto* slider = Obj("Canvas/Bar")->FindComponent<Slider>();
    float heard = -1;
    auto listening = slider->AddListener([&](float v) { heard = v; });
    // The press alone sets the value, with no movement needed: 250 / 1000 = 0.25.
    input().QueuePointer(true, {40 + 250, 960});
    Step();
    EXPECT_FLOAT_EQ(slider->value, 0.25f);
    // Far past the right end at 1040. The drag keeps hold of the slider outside its rect, and the
    // value stops at 1.
    input().QueuePointerMove({2000, 960});
    Step();
    EXPECT_FLOAT_EQ(slider->value, 1);
    EXPECT_FLOAT_EQ(heard, 1);
    slider->value = 0.5f;  // written straight into the field: shown at the end of the frame
    input().QueuePointer(false, {2000, 960});
    Step();
    // The fill shows the value through its right anchor. The release at x 2000 must not pull the
    // value back to 1.
    EXPECT_FLOAT_EQ(Obj("Canvas/Bar/Fill")->widgetRect()->anchorMax.x, 0.5f);
}

TEST_F(EventSystemTest, TheStickFollowsItsDragAndReturnsToRest) {
    Load(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
      {"id": 2, "name": "Stick", "parent": 1, "rect": {"size": [300, 300]},
       "components": [{"type": "Image"}, {"type": "OnScreenStick", "fields": {"movementRange": 100, "handle": 3}}]},
      {"id": 3, "name": "Handle", "parent": 2, "rect": {"size": [80, 80]},
       "components": [{"type": "Image"}]}
    ]})");
    auto* stick = Obj("Canvas/Stick")->FindComponent<OnScreenStick>();
    // Values set from code are limited to 1 as well.
    stick->SetHorizontal(3);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
    stick->SetHorizontal(0);
    input().QueuePointer(true, {540, 960});
    Step();
    // 50 to the left over a movementRange of 100 gives -0.5, and the handle moves by the same 50.
    input().QueuePointerMove({540 - 50, 960});
    Step();
    EXPECT_FLOAT_EQ(stick->Horizontal(), -0.5f);
    EXPECT_FLOAT_EQ(Obj("Canvas/Stick/Handle")->widgetRect()->anchorOffset.x, -50);
    // 400 / 100 would be 4; the reading stops at 1.
    input().QueuePointerMove({540 + 400, 960});
    Step();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1);
    input().QueuePointer(false, {540 + 400, 960});
    Step();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0);
}

}  // namespace
}  // namespace bt
