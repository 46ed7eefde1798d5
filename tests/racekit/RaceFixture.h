#pragma once
// A world for car race tests: the racing statics cleared, a fixed seed, the log captured, and
// helpers to enter a race through the world-loading parameters and the loading screen, or to
// build a small race scene from inline JSON.

#include <gtest/gtest.h>

#include <string>

#include "match/CameraControllerForNitros.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/racing/PlayerProfile.h"
#include "platform/racing/Settings.h"
#include "platform/racing/UserControl.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "racekit/GameController.h"
#include "racekit/PositioningSystem.h"

namespace bt::test {

class RaceTest : public ::testing::Test {
  protected:
    RaceTest() {
        WorldLoading::ClearLoadingParams();
        WorldLoading::SetDebugRegime(nullptr);
        UserControl::SetAutopilot(false);
        CameraControllerForNitros::Range = 0;
        Random::Reseed(7);
        world.MakeCurrent();
    }
    ~RaceTest() override {
        UserControl::SetAutopilot(false);
        WorldLoading::ClearLoadingParams();
        WorldLoading::SetDebugRegime(nullptr);
    }

    static constexpr float kDt = 1.0f / 60;

    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) active->Step(kDt);
    }
    void StepSeconds(float s) { StepFrames(static_cast<int>(s / kDt + 0.5f)); }

    // The first track with the first car and `ai` AI cars, as the menus (and `race quick`) do.
    // Steps until the race scene is up; returns the frames that took.
    int EnterQuickRace(int ai, size_t trackIndex = 0) {
        GameSettings& game = Settings::Instance().GetGameSettings();
        const TrackPreset& track = game.Tracks.at(trackIndex);
        auto regime = game.FindRegime(track.RegimeName);
        auto car = regime->AvailableCars().front();
        WorldLoading::SetLoadingParams(car, car->ColorAt(0), track, regime, ai);
        LoadingScreen::LoadTrack(track.SceneName, regime->RegimeSceneName());
        int frames = 0;
        while (frames < 600 &&
               !(LoadingScreen::IsLoaded() && GameController::Instance &&
                 PositioningSystem::Instance && PositioningSystem::Instance->isStarted)) {
            active->Step(kDt);
            ++frames;
        }
        return frames;
    }

    World world;
    World* active = &world;  // the world the helpers step
    LogCapture log;
};

// A small race scene: a square route of side 40 around the origin, `places` grid markers, a
// car template "CarT" and the controller. Scene cars are added with `sceneCars` (JSON objects).
std::string SmallRaceScene(int places, const std::string& sceneCars = "");

// Loading parameters for the small scene: `ai` AI cars of the template "CarT".
void SmallRaceParams(int ai, bool drift = false);

}  // namespace bt::test
