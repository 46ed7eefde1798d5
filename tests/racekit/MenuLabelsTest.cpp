// The small labels of the car race menus: the version, the best results, the ranking rows,
// and the opening screen that leads to the menu scene.

#include <gtest/gtest.h>

#include "platform/input/InputState.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/racing/PlayerProfile.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"
#include "racekit/AttentionUI.h"
#include "racekit/BestResultsUI.h"
#include "racekit/DriftRatingPlayerUI.h"
#include "racekit/RaceRatingPlayerUI.h"
#include "racekit/VersionText.h"

namespace bt {
namespace {

TEST(VersionTextTest, ReadsDemoVersionAndTheApplicationVersion) {
    World world;
    SceneObject* o = world.CreateObject("Version");
    auto* label = o->AttachComponent<Text>();
    o->AttachComponent<VersionText>()->m_VersionText = label;
    world.Step(0.05f);
    // The expected text is built from Application::Version(), so the test keeps working when the
    // version number changes.
    EXPECT_EQ(label->text, "Demo version: " + std::string(Application::Version()));
}

TEST(BestResultsUITest, OpenFillsTheRecords) {
    World world;
    {
        // Before any race: a dash for the best score, no "-: 0".
        auto* fresh = world.CreateObject("Fresh")->AttachComponent<BestResultsUI>();
        // Only this label is set, so Open must skip the ones left null. The block also has to come
        // before the scores below, since PlayerProfile is shared and they would replace the dash.
        fresh->BestScoreText = world.CreateObject("FreshBest")->AttachComponent<Text>();
        fresh->Open();
        EXPECT_EQ(fresh->BestScoreText->text, "-");
    }
    // The two scores add up to the total of 1500, while the best stays at 1200 because 300 does
    // not beat it.
    PlayerProfile::AddScore(1200);
    PlayerProfile::AddScore(300);
    // The car name is written straight to the store under its key. Open joins it with the best
    // score to give "Coupe: 1200".
    SaveStore::SetString("RaceBestScoreCar", "Coupe");
    // 83.456 s is one minute and 23.456 s, which is shown rounded to hundredths as 01:23.46.
    PlayerProfile::SubmitRaceTime(83.456f);
    // The label shows whole metres, so 959.29 becomes "959 m".
    PlayerProfile::AddDistance(959.29f);  // not exact in a float
    SceneObject* o = world.CreateObject("Results");
    auto* window = o->AttachComponent<BestResultsUI>();
    auto label = [&](const char* name) {
        return world.CreateObject(name, &o->transform())->AttachComponent<Text>();
    };
    window->BestTotalScoreText = label("Total");
    window->BestScoreText = label("Best");
    window->BestRaceTimeText = label("Time");
    window->TotalDistanceText = label("Distance");
    window->Open();
    EXPECT_EQ(window->BestTotalScoreText->text, "1500");
    EXPECT_EQ(window->BestScoreText->text, "Coupe: 1200");
    EXPECT_EQ(window->BestRaceTimeText->text, "01:23.46");
    EXPECT_EQ(window->TotalDistanceText->text, "959 m");
}

TEST(RatingRowsTest, WriteNamePlaceTimeAndScore) {
    World world;
    SceneObject* row = world.CreateObject("Row");
    // The row needs its widget rectangle for Rect() to return something other than null further
    // down.
    row->EnsureWidgetRect();
    auto* race = row->AttachComponent<RaceRatingPlayerUI>();
    race->PlayerNameText = world.CreateObject("N", &row->transform())->AttachComponent<Text>();
    race->PositionText = world.CreateObject("P", &row->transform())->AttachComponent<Text>();
    race->UpdateData("Ace", 2, "01:02.03");  // no time label: the time is skipped
    EXPECT_EQ(race->PlayerNameText->text, "Ace");
    // The place is printed just as it was passed, with no shift from zero-based to one-based, so
    // the caller has to add the one.
    EXPECT_EQ(race->PositionText->text, "2");
    EXPECT_NE(race->Rect(), nullptr);

    auto* drift = row->AttachComponent<DriftRatingPlayerUI>();
    // The drift row borrows the label that already shows "2", so reading "4500" afterwards proves
    // that UpdateData wrote to it.
    drift->ScoreText = race->PositionText;
    drift->UpdateData("Ace", 4500);
    EXPECT_EQ(drift->ScoreText->text, "4500");
}

TEST(AttentionUITest, FirstKeyLoadsTheMenuOnce) {
    World world;
    SceneObject* o = world.CreateObject("Attention");
    // The object is off while its fields are filled in. Switching it on is what makes the screen
    // choose between the two texts, so both must be set by then; the checks follow before any
    // step.
    o->SetLive(false);
    auto* screen = o->AttachComponent<AttentionUI>();
    screen->PCTextObject = world.CreateObject("Pc");
    screen->MobileTextObject = world.CreateObject("Mobile");
    o->SetLive(true);
    EXPECT_TRUE(screen->PCTextObject->liveSelf());
    EXPECT_FALSE(screen->MobileTextObject->liveSelf());
    world.Step(0.05f);
    // A step without a key must not start loading. This is the baseline for the change after
    // Space.
    EXPECT_TRUE(LoadingScreen::IsLoaded());
    // Taken before the key step, because the raw pointer dangles once the scene is gone, while the
    // Ref then reads as empty.
    Ref<SceneObject> attention(o);
    world.Service<InputState>().QueueKey(KeyCode::Space, true);
    world.Step(0.05f);
    EXPECT_FALSE(LoadingScreen::IsLoaded());
    EXPECT_FALSE(attention) << "the opening screen goes with the scene it was in";
}

}  // namespace
}  // namespace bt
