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
    GameObject* o = world.CreateObject("Version");
    auto* label = o->AddComponent<Text>();
    o->AddComponent<VersionText>()->m_VersionText = label;
    world.Step(0.05f);
    EXPECT_EQ(label->text, "Demo version: " + std::string(Application::Version()));
}

TEST(BestResultsUITest, OpenFillsTheRecords) {
    World world;
    {
        // Before any race: a dash for the best score, no "-: 0".
        auto* fresh = world.CreateObject("Fresh")->AddComponent<BestResultsUI>();
        fresh->BestScoreText = world.CreateObject("FreshBest")->AddComponent<Text>();
        fresh->Open();
        EXPECT_EQ(fresh->BestScoreText->text, "-");
    }
    PlayerProfile::AddScore(1200);
    PlayerProfile::AddScore(300);
    SaveStore::SetString("RaceBestScoreCar", "Coupe");
    PlayerProfile::SubmitRaceTime(83.456f);
    PlayerProfile::AddDistance(959.29f);  // not exact in a float
    GameObject* o = world.CreateObject("Results");
    auto* window = o->AddComponent<BestResultsUI>();
    auto label = [&](const char* name) {
        return world.CreateObject(name, &o->transform())->AddComponent<Text>();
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
    GameObject* row = world.CreateObject("Row");
    row->EnsureWidgetRect();
    auto* race = row->AddComponent<RaceRatingPlayerUI>();
    race->PlayerNameText = world.CreateObject("N", &row->transform())->AddComponent<Text>();
    race->PositionText = world.CreateObject("P", &row->transform())->AddComponent<Text>();
    race->UpdateData("Ace", 2, "01:02.03");  // no time label: the time is skipped
    EXPECT_EQ(race->PlayerNameText->text, "Ace");
    EXPECT_EQ(race->PositionText->text, "2");
    EXPECT_NE(race->Rect(), nullptr);

    auto* drift = row->AddComponent<DriftRatingPlayerUI>();
    drift->ScoreText = race->PositionText;
    drift->UpdateData("Ace", 4500);
    EXPECT_EQ(drift->ScoreText->text, "4500");
}

TEST(AttentionUITest, FirstKeyLoadsTheMenuOnce) {
    World world;
    GameObject* o = world.CreateObject("Attention");
    o->SetActive(false);
    auto* screen = o->AddComponent<AttentionUI>();
    screen->PCTextObject = world.CreateObject("Pc");
    screen->MobileTextObject = world.CreateObject("Mobile");
    o->SetActive(true);
    EXPECT_TRUE(screen->PCTextObject->activeSelf());
    EXPECT_FALSE(screen->MobileTextObject->activeSelf());
    world.Step(0.05f);
    EXPECT_TRUE(LoadingScreen::IsLoaded());
    Ref<GameObject> attention(o);
    world.Service<InputState>().QueueKey(KeyCode::Space, true);
    world.Step(0.05f);
    EXPECT_FALSE(LoadingScreen::IsLoaded());
    EXPECT_FALSE(attention) << "the opening screen goes with the scene it was in";
}

}  // namespace
}  // namespace bt
