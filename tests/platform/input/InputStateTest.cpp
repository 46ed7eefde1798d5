// Queued input turned into per-frame state: taps that survive one frame, touch phases, keys,
// typed text and the virtual axes and buttons.

#include <cctype>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/runtime/World.h"

namespace bt {
namespace {

// Turns queued pointer, key, text and button events into the state the static Input calls read.
// Each test queues events on the world's InputState, calls Step to run one frame, then reads
// Input. An event that would undo a change made in the same frame stays queued, with those behind
// it, until the next Step, so the number of Step calls between queueing and reading is part of
// what is checked. The reference to the service is taken from the world, so the world has to be
// declared before it.
class InputTest : public ::testing::Test {
  protected:
    World world;
    InputState& input = world.Service<InputState>();
    void Step() { world.Step(0.02f); }
};

// Two events and three frames: the first Step takes the press, the second the release left in the
// queue, and the third has nothing to take, so the up edge lasts one frame. Were both events
// applied at once, a quick tap would never be seen as down.
TEST_F(InputTest, APressAndReleaseQueuedForOneFrameGiveADownThenAnUp) {
    input.QueuePointer(true, {100, 200});
    input.QueuePointer(false, {100, 200});
    Step();
    EXPECT_TRUE(Input::PointerWentDown(0));
    EXPECT_TRUE(Input::PointerIsDown(0));
    EXPECT_FALSE(Input::PointerWentUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
    Step();
    EXPECT_FALSE(Input::PointerWentDown(0));
    EXPECT_FALSE(Input::PointerIsDown(0));
    EXPECT_TRUE(Input::PointerWentUp(0));
    Step();
    EXPECT_FALSE(Input::PointerWentUp(0));
    EXPECT_FALSE(input.HasQueuedEvents());
}

TEST_F(InputTest, AMoveAfterAReleaseWaitsSoTheReleaseIsReadWhereItHappened) {
    input.QueuePointer(true, {10, 10});
    Step();
    input.QueuePointer(false, {50, 60});
    // The move is queued before the Step that reads the release. Applied in that same frame it
    // would put the lift at (500, 600) instead of (50, 60), and a tap would land on the wrong
    // thing.
    input.QueuePointerMove({500, 600});
    Step();
    EXPECT_TRUE(Input::PointerWentUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 60, 0));
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(500, 600, 0));
}

// Each row is one frame, and the rows run in order on one InputState, so a row depends on those
// before it: "moved" goes from x 10 to x 25 and expects a delta of 15. Ended and Canceled still
// count as one touch for their frame; the touch is gone in the next.
TEST_F(InputTest, ThePointerIsTouchZeroWithPhasesAcrossFrames) {
    struct FrameCase {
        const char* what;
        std::function<void()> queue;
        int count;
        TouchPhase phase;
        Vector2 delta;
    };
    const std::vector<FrameCase> frames = {
        {"press",
         [&] {
             input.QueuePointer(true, {10, 10});
         },
         1,
         TouchPhase::Began,
         {0, 0}},
        {"held still", [] {}, 1, TouchPhase::Stationary, {0, 0}},
        {"moved",
         [&] {
             input.QueuePointerMove({25, 10});
         },
         1,
         TouchPhase::Moved,
         {15, 0}},
        {"still again", [] {}, 1, TouchPhase::Stationary, {0, 0}},
        {"lifted",
         [&] {
             input.QueuePointer(false, {25, 10});
         },
         1,
         TouchPhase::Ended,
         {0, 0}},
        {"gone", [] {}, 0, TouchPhase::Began, {0, 0}},
        {"press again",
         [&] {
             input.QueuePointer(true, {5, 5});
         },
         1,
         TouchPhase::Began,
         {0, 0}},
        {"cancelled", [&] { input.QueuePointerCancel(); }, 1, TouchPhase::Canceled, {0, 0}},
        {"gone again", [] {}, 0, TouchPhase::Began, {0, 0}},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        f.queue();
        Step();
        ASSERT_EQ(Input::touchCount(), f.count);
        // With no touch there is nothing to compare, so the phase and delta in the "gone" rows are
        // fillers.
        if (f.count == 0) continue;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, f.phase);
        EXPECT_EQ(t.deltaPosition, f.delta);
    }
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0);  // out of range: a default touch, no crash
}

// The order in the queue is kept across kinds of event. Escape's release cannot share a frame with
// its press, so the text and the Backspace behind it wait too, though neither concerns Escape.
TEST_F(InputTest, KeysChangeOncePerFrameAndFeedTheTypedText) {
    input.QueueKey(KeyCode::Escape, true);
    input.QueueKey(KeyCode::Escape, false);
    input.QueueText("ab");
    input.QueueKey(KeyCode::Backspace, true);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    // The release and everything after it wait for the next frame.
    EXPECT_EQ(Input::inputString(), "");
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // Backspace adds "\b" to the typed text, after the letters queued before it.
    EXPECT_EQ(Input::inputString(), "ab\b");
    EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));
    EXPECT_TRUE(Input::anyKey());
    Step();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, ControllerButtonsAreReadByIndex) {
    input.QueueJoystickButton(7, true);
    Step();
    EXPECT_TRUE(Input::GetJoystickButtonDown(7));
    EXPECT_FALSE(Input::GetJoystickButtonDown(1));
    EXPECT_FALSE(Input::GetJoystickButtonDown(99));
    input.QueueJoystickButton(7, false);
    Step();
    EXPECT_TRUE(Input::GetJoystickButtonUp(7));
}

// An axis set by name holds at once, without a Step, while a button set by name waits for one. For
// "Horizontal" the set -0.25 and the arrow key's 1 compete, and the larger size wins.
TEST_F(InputTest, VirtualAxesAndButtonsByName) {
    Input::SetAxis("Horizontal", -0.25f);
    EXPECT_FLOAT_EQ(Input::AxisValue("Horizontal"), -0.25f);  // at once
    input.QueueKey(KeyCode::RightArrow, true);
    Step();
    EXPECT_FLOAT_EQ(Input::AxisValueRaw("Horizontal"), 1);  // the stronger source wins
    EXPECT_FLOAT_EQ(Input::AxisValue("Vertical"), 0);

    Input::SetButton("TapnHold", true);
    EXPECT_FALSE(Input::GetButton("TapnHold"));  // seen from the next frame
    Step();
    EXPECT_TRUE(Input::GetButtonDown("TapnHold"));
    Input::SetButton("TapnHold", true);  // pressed again while held: no new edge
    Step();
    EXPECT_FALSE(Input::GetButtonDown("TapnHold"));
    EXPECT_TRUE(Input::GetButton("TapnHold"));
    Input::SetButton("TapnHold", false);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("TapnHold"));

    input.QueueKey(KeyCode::Return, true);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    EXPECT_EQ(Input::inputString(), "\n");
}

struct NameCase {
    const char* name;
    std::optional<KeyCode> key;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyCodeNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyCodeNames, ParseByName) {
    EXPECT_EQ(KeyCodeFromName(GetParam().name), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    InputTest, KeyCodeNames,
    ::testing::Values(NameCase{"Escape", KeyCode::Escape}, NameCase{"escape", KeyCode::Escape},
                      NameCase{"C", KeyCode::C}, NameCase{"Return", KeyCode::Return},
                      NameCase{"Enter", KeyCode::Return}, NameCase{"LeftArrow", KeyCode::LeftArrow},
                      NameCase{"7", KeyCode::Alpha7}, NameCase{"Space", KeyCode::Space},
                      NameCase{"None", std::nullopt}, NameCase{"", std::nullopt},
                      NameCase{"Nope", std::nullopt}),
    [](const ::testing::TestParamInfo<NameCase>& info) {
        // Test names may hold just letters, digits and underscores, so other characters become
        // "_". The index keeps apart names that end up alike: "Escape" gives "Escape_0".
        std::string n = info.param.name;
        if (n.empty()) return std::string("Empty");
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n + "_" + std::to_string(info.index);
    });

// Walks the enum by number, so its values have to run without gaps from 1 up to Count. The value 0
// is left out.
TEST(KeyCodeNameTest, EveryKeyReadsBackUnderItsName) {
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        auto key = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(key)), key) << KeyCodeName(key);
    }
}

}  // namespace
}  // namespace bt
