// Which match scene the loader picks, and what it resets on the way.

#include <gtest/gtest.h>

#include "match/LoadRaceTracksManager.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"

namespace bt::test {
namespace {

// Checks how the loader turns the saved fight number into a place in its scene list, and that
// enabling it resets the saved retry and boost values and requests that scene.
TEST(LoadRaceTracksManager, SceneIndexWrapsOverTheList) {
    EXPECT_EQ(LoadRaceTracksManager::SceneIndexFor(0, 3), 0);  // reached before any accept
    EXPECT_EQ(LoadRaceTracksManager::SceneIndexFor(1, 3), 0);
    EXPECT_EQ(LoadRaceTracksManager::SceneIndexFor(3, 3), 2);
    EXPECT_EQ(LoadRaceTracksManager::SceneIndexFor(4, 3), 0);  // the 4th fight
    EXPECT_EQ(LoadRaceTracksManager::SceneIndexFor(5, 0), -1);
}

TEST(LoadRaceTracksManager, EnablingResetsTheRetryAndBoostAndLoadsTheScene) {
    LogCapture log;
    World world;
    SaveStore::SetInt("NumberOfRacesUserHasCompleted", 2);
    SaveStore::SetInt("ShowRetryButton", 0);
    SaveStore::SetFloat("ExtraBoostRpm", 300);
    SceneObject* o = world.CreateObject("Loader");
    // The loader is off while its list is filled, because it picks the scene on being enabled.
    o->SetLive(false);
    auto* loader = o->AttachComponent<LoadRaceTracksManager>();
    loader->allRaceTracksSceneNames = {"NoMatchA", "NoMatchB"};
    o->SetLive(true);
    EXPECT_EQ(SaveStore::GetInt("ShowRetryButton", 0), 1);
    // The fallback of -1 differs from the expected 0, so a missing entry would fail.
    EXPECT_EQ(SaveStore::GetFloat("ExtraBoostRpm", -1), 0);
    world.Step(0.1f);
    // Fight 2 maps to index 1. No scene of that name exists, so the load error reveals which one
    // was requested.
    EXPECT_NE(world.lastSceneError().find("NoMatchB"), std::string::npos);
}

TEST(LoadRaceTracksManager, EmptyListIsReported) {
    LogCapture log;
    World world;
    // This object is already live, so attaching the component enables it at once with an empty
    // list.
    world.CreateObject("Loader")->AttachComponent<LoadRaceTracksManager>();
    EXPECT_TRUE(log.Contains("no match scenes"));
    EXPECT_FALSE(world.HasPendingSceneLoad());
}

}  // namespace
}  // namespace bt::test
