// The parts only the player's car carries (boosts, the loadout's handling, air control) and
// the nitro's start: AI cars drive on their own template, and a nitro waits for GO.

#include <string>

#include "match/BoostSystem.h"
#include "match/NitroUIButton.h"
#include "platform/physics/Rigidbody.h"
#include "platform/racing/AiControl.h"
#include "platform/racing/Vehicle.h"
#include "platform/store/SaveStore.h"
#include "racekit/RaceFixture.h"

namespace bt::test {
namespace {

using RacePlayerPartsTest = RaceTest;

// The mass written in the regime scene's car template of the preset named `carName`.
float TemplateMass(const World& world, const std::string& carName) {
    // The preset gives only the name of its template, so the object is then looked up by that
    // name. The result is -1 when no template of that name carries a Rigidbody.
    std::string templateName;
    for (const auto& preset : WorldLoading::AvailableCars()) {
        if (preset->CarName == carName) templateName = preset->CarTemplate;
    }
    for (const auto& o : world.objects()) {
        // Cars in the race have a mass of their own that the loadout may have changed, so only
        // objects marked as templates are read.
        if (o->isTemplate() && o->name == templateName) {
            if (auto* rb = o->FindComponent<Rigidbody>()) return rb->mass;
        }
    }
    return -1;
}

TEST_F(RacePlayerPartsTest, WithEveryPartAtTheTopAiCarsKeepTheirTemplatesAndLeaveThePickups) {
    // Stored before the race is entered, so the parts are already in the save when the cars are
    // set up.
    SaveStore::SetInt("PlayerCapPartToIndex", 17);
    SaveStore::SetInt("PlayerDumbBellsPartToIndex", 19);
    SaveStore::SetInt("PlayerTreadMillsPartToIndex", 18);
    EnterQuickRace(3);
    Vehicle* player = GameController::PlayerCar();
    ASSERT_NE(player, nullptr);
    float playerMass = player->RB()->mass;
    // The margin of 1 keeps a rounding difference from passing for the loadout.
    EXPECT_GT(playerMass, TemplateMass(world, player->carName) + 1)
        << "the loadout did not reach the player";
    EXPECT_NE(player->FindComponent<BoostSystem>(), nullptr);

    // The baseline for the count after the drive. It must be above zero, or the later comparison
    // would hold with nothing to pick up.
    int pickups = 0;
    for (const auto& o : world.objects()) {
        if (o->HasTag("Nitro") && o->liveInTree()) ++pickups;
    }
    ASSERT_GT(pickups, 0);

    for (auto& ref : GameController::AllCars()) {
        Vehicle* car = ref.Get();
        if (car == player) continue;
        SCOPED_TRACE(car->carName);
        // Each car is held against the template of its own preset, as the presets may differ in
        // mass.
        EXPECT_FLOAT_EQ(car->RB()->mass, TemplateMass(world, car->carName));
        EXPECT_NE(car->RB()->mass, playerMass);
        for (const char* part : {"BoostSystem", "AdjustCarConfiguration", "CustomAirControls"}) {
            for (const auto& c : car->sceneObject().components()) {
                EXPECT_NE(c->TypeName(), part) << "an AI car carries " << part;
            }
        }
    }

    // The player stands at the start (no autopilot); the AI cars drive over every pickup.
    StepSeconds(45);
    int left = 0;
    for (const auto& o : world.objects()) {
        // A pickup already queued for destruction counts as taken, even if it is still listed
        // among the objects.
        if (o->HasTag("Nitro") && o->liveInTree() && !o->IsDestroyQueued()) ++left;
    }
    EXPECT_EQ(left, pickups) << "an AI car took a nitro pickup";
    for (auto& ref : GameController::AllCars()) {
        if (ref.Get() == player) continue;
        // Untouched pickups prove something only if the AI cars really drove, hence the distance
        // check.
        EXPECT_GT(ref->DistanceDriven(), 300) << "the AI cars did not drive a lap";
    }
}

TEST_F(RacePlayerPartsTest, NitroPressedDuringTheCountdownFiresAtGoAndSpendsNothingBefore) {
    EnterQuickRace(1);
    Vehicle* player = GameController::PlayerCar();
    ASSERT_NE(player, nullptr);
    BoostSystem* boost = player->FindComponent<BoostSystem>();
    NitroUIButton* button = world.FindFirst<NitroUIButton>();
    ASSERT_NE(boost, nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(boost->availableNitro, 1);
    StepFrames(2);
    button->OnClickApplyNos();
    while (!GameController::RaceIsStarted()) {
        StepFrames(1);
        // The frame that starts the race may already spend the charge, so the checks below are
        // skipped for it.
        if (GameController::RaceIsStarted()) break;
        ASSERT_EQ(boost->availableNitro, 1) << "a charge was spent before GO";
        ASSERT_FALSE(boost->nitroBoostInProgress);
        ASSERT_TRUE(boost->triggerNitroBoost) << "the press was dropped";
    }
    StepFrames(3);
    EXPECT_EQ(boost->availableNitro, 0);
    EXPECT_TRUE(boost->nitroBoostInProgress);
    StepSeconds(1);
    // The test holds no throttle, so the speed has to come from the nitro.
    EXPECT_GT(player->SpeedInHour(), 20) << "the nitro pushed nothing";
}

}  // namespace
}  // namespace bt::test
