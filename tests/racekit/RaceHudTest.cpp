// What the player sees and presses during a race: the countdown's steps and beeps, the place
// and lap display, and the nitro on its key.

#include <optional>
#include <string>
#include <vector>

#include "match/BoostSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputState.h"
#include "platform/racing/GameOptions.h"
#include "platform/racing/OnScreenControl.h"
#include "platform/racing/PositioningCar.h"
#include "platform/racing/Vehicle.h"
#include "platform/services/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "racekit/RaceCountdownUI.h"
#include "racekit/RaceFixture.h"
#include "racekit/RacePositionUI.h"

namespace bt::test {
namespace {

using RaceHudTest = RaceTest;

TEST_F(RaceHudTest, TheCountdownCountsThreeTwoOneGoASecondApartWithABeepEach) {
    EnterQuickRace(1);
    RaceCountdownUI* countdown = world.FindFirst<RaceCountdownUI>();
    ASSERT_NE(countdown, nullptr);
    struct Seen {
        std::string text, clip;
        bool raceStarted;
    };
    std::vector<Seen> seen;
    std::vector<float> at;
    // A value the countdown does not show, so the very first step is recorded as a change like the
    // others.
    int last = 99;
    // Looks at the countdown once per frame and records only changes. The 4.5 s limit leaves room
    // for three steps and GO, and the loop ends earlier if the countdown hides itself.
    for (float t = 0; t < 4.5f; t += kDt) {
        if (countdown->ShownStep() != last) {
            last = countdown->ShownStep();
            AudioSource* beep = countdown->BeepSource.Get();
            ASSERT_NE(beep, nullptr);
            // Checked in the same frame in which the new step is first seen, so a beep that came
            // late would fail here.
            EXPECT_TRUE(beep->isPlaying()) << "no beep for " << countdown->CountdownText->text;
            seen.push_back(
                {countdown->CountdownText->text, beep->clip, GameController::RaceIsStarted()});
            at.push_back(t);
        }
        StepFrames(1);
        if (!countdown->sceneObject().liveInTree()) break;
    }
    ASSERT_EQ(seen.size(), 4u);
    const char* texts[] = {"3", "2", "1", "GO"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].text, texts[i]);
        EXPECT_EQ(seen[i].clip, i < 3 ? "countdown_beep" : "countdown_go");
        EXPECT_EQ(seen[i].raceStarted, i == 3) << "GO must come with the start, not before";
        if (i > 0) {
            // Changes are only noticed at frame boundaries, so each gap may be off by up to two
            // frames, about 0.033 s.
            EXPECT_NEAR(at[i] - at[i - 1], 1.0f, 2 * kDt) << "step " << i;
        }
    }
}

TEST_F(RaceHudTest, ThePlaceAndLapOfThePlayersCarAreShown) {
    UserControl::SetAutopilot(true);
    EnterQuickRace(3);
    RacePositionUI* hud = world.FindFirst<RacePositionUI>();
    ASSERT_NE(hud, nullptr);
    StepSeconds(4);  // past GO
    Vehicle* player = GameController::PlayerCar();
    // GetCarPos counts from zero, so the leader's 0 is shown as "1/4". The four are three AI cars
    // and the player.
    int place = PositioningSystem::GetCarPos(player) + 1;
    EXPECT_EQ(hud->PositionText->text, std::to_string(place) + "/4");
    // The label shows the lap being driven, one more than the laps done: none done reads "1/2",
    // one done reads "2/2".
    EXPECT_EQ(hud->LapText->text, "1/2");
    PositioningCar* tracker = player->FindComponent<PositioningCar>();
    // Waits at most 100 simulated seconds for the first lap. The assertion below tells a lap
    // really done from a wait that ran out.
    for (int i = 0; i < 200 && tracker->LapsDone(2) < 1; ++i) StepSeconds(0.5f);
    ASSERT_EQ(tracker->LapsDone(2), 1);
    // Gives the display a frame to pick up the new lap count.
    StepFrames(1);
    EXPECT_EQ(hud->LapText->text, "2/2");
    for (int i = 0; i < 300 && !tracker->IsFinished(); ++i) StepSeconds(0.5f);
    StepFrames(1);
    // With both laps done, adding one would give 3, so the display has to stop at the number of
    // laps.
    EXPECT_EQ(hud->LapText->text, "2/2") << "no third lap after the finish";
}

TEST_F(RaceHudTest, TheNKeyFiresTheNitroOnceTheRaceRuns) {
    EnterQuickRace(1);
    BoostSystem* boost = GameController::PlayerCar()->FindComponent<BoostSystem>();
    ASSERT_NE(boost, nullptr);
    // The race starts about 3 s in, so this steps just past it. The nitro is tried only once the
    // start is confirmed.
    StepSeconds(3.2f);
    ASSERT_TRUE(GameController::RaceIsStarted());
    auto& input = world.Service<InputState>();
    input.QueueKey(KeyCode::N, true);
    // The key is held for a few frames, so the press is seen while the race runs, and then let go.
    StepFrames(3);
    input.QueueKey(KeyCode::N, false);
    StepFrames(1);
    // One press uses up the available nitro at once, while the boost itself is still running.
    EXPECT_EQ(boost->availableNitro, 0);
    EXPECT_TRUE(boost->nitroBoostInProgress);
}

TEST_F(RaceHudTest, OnAPhoneTheChosenWheelIsShownAndSteers) {
    // Platform and control type are set before the race is entered, so the race's interface comes
    // up with the phone controls already chosen.
    Application::SetPlatform(AppPlatform::Phone);
    GameOptions::SetControlType(ControlType::SteerWheel);
    EnterQuickRace(0);
    SceneObject* wheel = world.FindByPath("RaceUI/SteerWheelControl");
    SceneObject* arrows = world.FindByPath("RaceUI/ArrowsControl");
    ASSERT_NE(wheel, nullptr);
    ASSERT_NE(arrows, nullptr);
    EXPECT_TRUE(wheel->liveInTree());
    EXPECT_FALSE(arrows->liveInTree());
    // A thumb held on the wheel's left half and another on the gas pad: steering and throttle
    // at once, for as long as they stay.
    auto centreOf = [&](const char* path) {
        SceneObject* o = world.FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        // A missing object or rectangle gives (-1, -1) instead of a null access, so the test goes
        // on and reports the path that was not found.
        auto rect = o ? RectLayout::ScreenRectOf(*o) : std::nullopt;
        return rect ? rect->Center() : Vector2{-1, -1};
    };
    auto& input = world.Service<InputState>();
    // The pointer acts as the first thumb and finger 2 as the second. Both are down together, so
    // neither control may take over the other's touch.
    input.QueuePointer(true, centreOf("RaceUI/SteerWheelControl/WheelLeft"));
    input.SetFinger(2, centreOf("RaceUI/SteerWheelControl/Gas"));
    StepFrames(2);
    ASSERT_NE(OnScreenControl::Current(), nullptr);
    // The left half of the wheel gives full left, -1, and the gas pad full throttle, 1.
    EXPECT_FLOAT_EQ(OnScreenControl::Current()->horizontal, -1);
    EXPECT_FLOAT_EQ(OnScreenControl::Current()->vertical, 1);
    input.QueuePointer(false, centreOf("RaceUI/SteerWheelControl/WheelLeft"));
    input.SetFinger(2, std::nullopt);
    StepFrames(2);
    // Both axes must fall back to zero once the touches are gone, or the car would go on steering
    // and accelerating by itself.
    EXPECT_FLOAT_EQ(OnScreenControl::Current()->horizontal, 0);
    EXPECT_FLOAT_EQ(OnScreenControl::Current()->vertical, 0);
    // Both settings are global, so they are put back to desktop and arrows for the tests that
    // follow.
    Application::SetPlatform(AppPlatform::Desktop);
    GameOptions::SetControlType(ControlType::Arrows);
}

}  // namespace
}  // namespace bt::test
