// A rewarded video shown during a car race (the nitro bought with one) pauses the race as the
// pause menu does, and the race goes on when the video closes, early or at its end.

#include <gtest/gtest.h>

#include "platform/runtime/Time.h"
#include "platform/store/SaveStore.h"
#include "racekit/InGameMenu.h"
#include "services/BootRig.h"

namespace bt::test {
namespace {

struct VideoRig : BootRig {
    InGameMenu* menu = nullptr;
    VideoRig() {
        SaveStore::SetInt("IsRaceTutorialCompleted", 1);
        StartAndLoad();
        menu = world.CreateObject("PauseMenu")->AttachComponent<InGameMenu>();
        Step();
    }
    ~VideoRig() { Time::SetTimeScale(1); }
    // Frames by count: game time stands still while the race is paused.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    void FramesUntilTheVideoEnds() {
        for (int i = 0; i < 10000 && client().showingFullScreen(); ++i) Step();
    }
};

TEST(RaceVideoPauseTest, TheRaceStandsStillWhileARewardedVideoShows) {
    for (bool closedEarly : {false, true}) {
        SCOPED_TRACE(closedEarly ? "closed early" : "watched to the end");
        VideoRig rig;
        ASSERT_TRUE(rig.ads->IsRewardedAdAvailable());
        bool answered = false;
        rig.ads->ShowRewardedAd([&](bool) { answered = true; });
        rig.Frames(50);
        ASSERT_TRUE(rig.client().showingFullScreen());
        EXPECT_EQ(Time::clockRate(), 0) << "the race runs on under the video";
        if (closedEarly) rig.client().CloseFullScreen();
        rig.FramesUntilTheVideoEnds();
        rig.Frames(50);  // the facade answers a moment after the close
        EXPECT_EQ(Time::clockRate(), 1);
        EXPECT_EQ(answered, !closedEarly) << "an early close has no answer";
    }
}

TEST(RaceVideoPauseTest, AVideoClosingUnderThePauseMenuLeavesTheRacePaused) {
    VideoRig rig;
    rig.menu->Show();  // no window stack here: the menu only stops time
    rig.ads->ShowRewardedAd([](bool) {});
    rig.Frames(50);
    rig.client().CloseFullScreen();
    rig.Frames(50);
    EXPECT_EQ(Time::clockRate(), 0) << "the player paused before the video: still paused";
}

}  // namespace
}  // namespace bt::test
