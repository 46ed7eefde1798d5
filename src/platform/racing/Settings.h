#pragma once
// The racing kit's root settings, read once, lazily, from assets/data/Settings.json:
//
//   { "GameSettings": { "MenuSceneName": "...", "BotNames": [...],
//                       "Cars": [CarPreset...], "Regimes": [regime...], "Tracks": [TrackPreset...]
//                       },
//     "GraphicsSettings": { "m_TargetFPSStandalone": 60, "m_TargetFPSMobile": 30 },
//     "LayerSettings": { "RoadMask": -1, "BrakingGroundMask": 0 },
//     "SoundSettings": { "AsphaltSlipClip": "...", "GroundSlipClip": "...", "BackfireClip": "..."
//     }, "ResourcesSettings": { "LoadingScreenScene": "RaceLoading" } }
//
// A regime lists its cars by name ("m_AvailableCars": ["Coupe", ...]) and is a drift regime when
// it carries a "Drift" object. A damaged file is logged with what and where; the kit then runs
// on built-in defaults (no cars, no tracks).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/racing/CarPreset.h"
#include "platform/racing/GraphicsSettings.h"
#include "platform/racing/RegimeSettings.h"
#include "platform/racing/TrackPreset.h"

namespace bt {

struct GameSettings {
    std::string MenuSceneName;
    std::vector<std::string> BotNames;
    std::vector<std::shared_ptr<CarPreset>> Cars;
    std::vector<std::shared_ptr<RegimeSettings>> Regimes;
    std::vector<TrackPreset> Tracks;

    [[nodiscard]] std::shared_ptr<RegimeSettings> FindRegime(std::string_view name) const;
    [[nodiscard]] std::shared_ptr<CarPreset> FindCar(std::string_view name) const;
    [[nodiscard]] const TrackPreset* FindTrack(std::string_view name) const;
};

struct LayerSettings {
    int RoadMask = ~0;          // layers the wheels stand on
    int BrakingGroundMask = 0;  // layers that slow a car down (grass, sand)
};

struct SoundSettings {
    std::string AsphaltSlipClip = "slip_asphalt";
    std::string GroundSlipClip = "slip_ground";
};

struct ResourcesSettings {
    std::string LoadingScreenScene = "RaceLoading";
};

class Settings {
  public:
    // --- the root, loaded on first use
    [[nodiscard]] static Settings& Instance();
    // Replaces the root with one read from text (tests, the console); false and the error
    // when the text is damaged, in which case the old root stays.
    static bool LoadFromJson(std::string_view json, std::string_view source, std::string& error);
    static void Reset();  // the next Instance() reads the file again

    // --- the five parts
    [[nodiscard]] GameSettings& GetGameSettings() noexcept { return game_; }
    [[nodiscard]] GraphicsSettings& GetGraphicsSettings() noexcept { return graphics_; }
    [[nodiscard]] LayerSettings& GetLayerSettings() noexcept { return layers_; }
    [[nodiscard]] SoundSettings& GetSoundSettings() noexcept { return sound_; }
    [[nodiscard]] ResourcesSettings& GetResourcesSettings() noexcept { return resources_; }

  private:
    GameSettings game_;
    GraphicsSettings graphics_;
    LayerSettings layers_;
    SoundSettings sound_;
    ResourcesSettings resources_;
};

}  // namespace bt
