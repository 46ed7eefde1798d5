/*
 * Prepares the stored state for a new fight, then loads the match scene chosen by the fight
 * counter. All of it happens in OnEnable, so enabling the component is what starts the match.
 */
#include "match/LoadRaceTracksManager.h"

#include <algorithm>

#include "fight/RaceManager.h"
#include "match/LevelFailUIController.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"

namespace bt {

int LoadRaceTracksManager::RaceTrackIndex() {
    return SaveStore::GetInt(RaceManager::kNumberOfRacesUserHasCompletedKey,
                             RaceManager::kNumberOfRacesUserHasCompletedDefault);
}

// With 3 scenes, counters 0 and 1 both give scene 0, 2 gives 1, 3 gives 2, and 4 starts over at 0.
// Testing the count first avoids a modulo by zero.
int LoadRaceTracksManager::SceneIndexFor(int counter, int count) {
    if (count <= 0) return -1;
    return std::max(counter - 1, 0) % count;
}

void LoadRaceTracksManager::OnEnable() {
    // Both values are stored before the scene is loaded, so the match starts with the retry on
    // offer and no extra boost.
    LevelFailUIController::SetShowRetryButton(true);
    SaveStore::SetFloat("ExtraBoostRpm", 0);
    const int index =
        SceneIndexFor(RaceTrackIndex(), static_cast<int>(allRaceTracksSceneNames.size()));
    // An empty list leaves the loader scene open, with the error logged.
    if (index < 0) {
        Log::Error("LoadRaceTracksManager on '" + name() + "': no match scenes to choose from");
        return;
    }
    world().LoadScene(allRaceTracksSceneNames[static_cast<size_t>(index)]);
}

namespace {
using L = LoadRaceTracksManager;
[[maybe_unused]] const bool kRegistered =
    Reflect<L>("LoadRaceTracksManager")
        .Field("allRaceTracksSceneNames", &L::allRaceTracksSceneNames)
        .Property("RaceTrackIndex", [](const L&) { return L::RaceTrackIndex(); })
        .Register();
}  // namespace

}  // namespace bt
