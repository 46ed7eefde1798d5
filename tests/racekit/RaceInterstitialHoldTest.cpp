// An interstitial that falls due during a car race waits until the race scene is gone: from
// the race's load through its results, on to the menus.

#include <gtest/gtest.h>

#include <vector>

#include "platform/racing/RaceHost.h"
#include "platform/store/SaveStore.h"
#include "services/BootRig.h"

namespace bt::test {
namespace {

// The least a race scene registers: the kit only asks whether a race is there.
class StandInRace : public RaceHost {
  public:
    void Awake() override { Register(this); }
    std::vector<Vehicle*> RaceCars() const override { return {}; }
    Vehicle* RacePlayerCar() const override { return nullptr; }
    bool IsRaceStarted() const override { return true; }
    bool IsRaceEnded() const override { return ended; }
    int RaceLapsCount() const override { return 1; }
    BaseRaceEntity* RaceRules() const override { return nullptr; }
    void RaiseEndGame() override { ended = true; }
    void RaiseRatingOfPlayersChanged() override {}
    bool ended = false;
};

TEST(RaceInterstitialHold, AnInterstitialDueDuringACarRaceWaitsForTheMenus) {
    BootRig rig;
    SaveStore::SetFloat("RemoteInterstitialTimer", 5);
    SaveStore::SetInt("IsRaceTutorialCompleted", 1);
    SceneObject* race = rig.world.CreateObject("GameController");
    auto* host = race->AttachComponent<StandInRace>();
    rig.StartAndLoad();
    rig.Run(8);
    EXPECT_FALSE(InterstitialAdController::IsInterShowing) << "shown in the middle of the race";
    host->RaiseEndGame();  // the results are on screen
    rig.Run(3);
    EXPECT_FALSE(InterstitialAdController::IsInterShowing) << "shown over the results";
    EXPECT_LT(rig.interstitial->interstitialTimer, 0);  // still due
    rig.world.Destroy(race);                            // back to the menus
    rig.Step();
    rig.Step();
    EXPECT_TRUE(InterstitialAdController::IsInterShowing);
}

}  // namespace
}  // namespace bt::test
