// The nitro button paid by a rewarded video, on the simulated advertising client.

#include <gtest/gtest.h>

#include "match/BoostSystem.h"
#include "match/NitroUIButton.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Button.h"
#include "services/BootRig.h"

namespace bt::test {
namespace {

// Tests a nitro that is paid for with a rewarded video when no charge is left. The rig starts the
// simulated advertising client, then builds a car with zero charges and a button linked to its
// BoostSystem. A click plays the video, an earned one grants a charge, and the nitro spends it at
// once; a refused one must leave all of this untouched.
struct NitroVideoRig : BootRig {
    BoostSystem* boost = nullptr;
    NitroUIButton* nitro = nullptr;
    Button* button = nullptr;
    SceneObject* adImage = nullptr;
    SceneObject* gauge = nullptr;

    NitroVideoRig() {
        // The tutorial is saved as completed before the services start, so that they load with
        // this value.
        SaveStore::SetInt("IsRaceTutorialCompleted", 1);
        StartAndLoad();
        SceneObject* car = world.CreateObject("Car");
        car->AttachComponent<Rigidbody>()->useGravity = false;
        boost = car->AttachComponent<BoostSystem>();
        boost->availableNitro = 0;
        SceneObject* ui = world.CreateObject("NitroButton");
        button = ui->AttachComponent<Button>();
        adImage = world.CreateObject("AdImage");
        gauge = world.CreateObject("Gauge");
        // The gauge starts hidden, so a test can tell whether a click has brought it up.
        gauge->SetLive(false);
        nitro = ui->AttachComponent<NitroUIButton>();
        nitro->boostSystem = boost;
        nitro->myButton = button;
        nitro->adImage = adImage;
        nitro->BGImage = gauge;
        Step();
    }
};

TEST(NitroVideoTest, WithoutAChargeTheVideoMarkerShowsAndAnEarnedVideoStartsANitro) {
    NitroVideoRig rig;
    ASSERT_TRUE(rig.ads->IsRewardedAdAvailable());
    // The button is usable at zero charges because a video is ready to pay for the nitro.
    EXPECT_TRUE(rig.button->enabled());
    EXPECT_TRUE(rig.adImage->liveSelf());
    rig.nitro->OnClickApplyNos();
    // The grant comes when the video has been earned and not on the click, so the test runs on
    // until the nitro starts, up to the limit of 10.
    rig.RunUntil([&] { return rig.boost->nitroBoostInProgress; }, 10);
    EXPECT_TRUE(rig.boost->nitroBoostInProgress);
    EXPECT_EQ(rig.boost->availableNitro, 0) << "the granted charge is spent by the nitro";
    EXPECT_FALSE(rig.adImage->liveSelf());
}

TEST(NitroVideoTest, ARefusedVideoGrantsNothingAndStartsNoGauge) {
    NitroVideoRig rig;
    rig.client().SetNextRewardedOutcome(RewardedOutcome::Refuse);
    rig.nitro->OnClickApplyNos();
    rig.Run(1);
    EXPECT_EQ(rig.boost->availableNitro, 0);
    EXPECT_FALSE(rig.boost->triggerNitroBoost);
    EXPECT_FALSE(rig.boost->nitroBoostInProgress);
    // The gauge must not start on the click alone, since no nitro follows a refusal.
    EXPECT_FALSE(rig.gauge->liveSelf());
}

}  // namespace
}  // namespace bt::test
