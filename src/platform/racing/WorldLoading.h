#pragma once
// What the menus hand to the race scene: the chosen car and colour, the track with its regime,
// the laps and the number of AI cars. Scenes never pass objects, so these are plain statics that
// outlive scene loads; without them a race scene runs in its debug mode.

#include <memory>

#include "platform/racing/CarColorPreset.h"
#include "platform/racing/CarPreset.h"
#include "platform/racing/RegimeSettings.h"
#include "platform/racing/TrackPreset.h"

namespace bt {

class WorldLoading {
  public:
    // --- set by the menus (or `race quick`)
    static void SetLoadingParams(std::shared_ptr<const CarPreset> car, CarColorPreset color,
                                 const TrackPreset& track, std::shared_ptr<RegimeSettings> regime,
                                 int aiCount);
    static void ClearLoadingParams();

    // --- read by the race scene
    [[nodiscard]] static bool HasLoadingParams();
    [[nodiscard]] static std::shared_ptr<const CarPreset> PlayerCar();
    [[nodiscard]] static CarColorPreset SelectedColor();
    [[nodiscard]] static const TrackPreset& Track();
    [[nodiscard]] static int AIsCount();
    static void SetAIsCount(int count);
    [[nodiscard]] static int LapsCount();  // the track's laps; 1 in the debug mode
    // The regime in force: the chosen one, else the debug one (may be null).
    [[nodiscard]] static std::shared_ptr<RegimeSettings> RegimeSettingsInForce();
    [[nodiscard]] static std::vector<std::shared_ptr<const CarPreset>> AvailableCars();
    static void SetDebugRegime(std::shared_ptr<RegimeSettings> regime);
};

}  // namespace bt
