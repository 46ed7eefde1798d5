/*
 * Opens a match scene as soon as the component is enabled, choosing it from the list by the stored
 * fight counter after resetting the retry offer and the extra boost.
 */
#include "match/LoadRaceTracksManager.h"

#include <algorithm>

#include "foundation/MatchHandOver.h"
#include "match/AdjustCarConfiguration.h"
#include "match/LevelFailUIController.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

int LoadRaceTracksManager::RaceTrackIndex() {
    return MatchHandOver::kNumberOfRacesUserHasCompleted.Get();
}

int LoadRaceTracksManager::SceneIndexFor(int counter, int count) {
    if (count <= 0) return -1;
    // With 5 scenes, counters 1 to 5 give 0 to 4 and 6 gives 0 again; counter 0 also gives 0.
    return std::max(counter - 1, 0) % count;
}

void LoadRaceTracksManager::OnEnable() {
    // Both resets come before the scene is opened, and happen even when the list is empty.
    LevelFailUIController::SetShowRetryButton(true);
    AdjustCarConfiguration::SetExtraBoostRpm(0);
    const int index =
        SceneIndexFor(RaceTrackIndex(), static_cast<int>(allRaceTracksSceneNames.size()));
    if (index < 0) {
        Log::Error("LoadRaceTracksManager on '" + name() + "': no match scenes to choose from");
        return;
    }
    world().OpenScene(allRaceTracksSceneNames[static_cast<size_t>(index)]);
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
