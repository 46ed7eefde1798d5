#include "platform/racing/Settings.h"

#include <fstream>
#include <sstream>

#include "platform/runtime/Assets.h"
#include "platform/runtime/FieldCodec.h"
#include "platform/services/Log.h"

namespace bt {

namespace {

struct NoObjects : LoadContext {
    [[nodiscard]] GameObject* ObjectById(long long) const override { return nullptr; }
};

std::unique_ptr<Settings>& Root() {
    static std::unique_ptr<Settings> root;
    return root;
}

template <class T>
bool ReadRecord(const Json& j, T& out, const std::string& where, std::string& error) {
    NoObjects ctx;
    std::string e;
    if (!FieldCodec<T>::Read(j, out, ctx, e)) {
        error = where + ": " + e;
        return false;
    }
    return true;
}

template <class T>
void ReadIf(const Json& j, const char* key, T& out) {
    if (j.contains(key)) out = j.at(key).get<T>();
}

bool ReadRegime(const Json& j, GameSettings& game, const std::string& where, std::string& error) {
    std::shared_ptr<RegimeSettings> regime;
    if (j.contains("Drift")) {
        auto drift = std::make_shared<DriftRegimeSettings>();
        const Json& d = j.at("Drift");
        ReadIf(d, "m_MinAngleForDrift", drift->m_MinAngleForDrift);
        ReadIf(d, "m_MinSpeedForDrift", drift->m_MinSpeedForDrift);
        ReadIf(d, "m_ScorePerSecond", drift->m_ScorePerSecond);
        regime = drift;
    } else {
        regime = std::make_shared<RegimeSettings>();
    }
    RegimeSettings& r = *regime;
    ReadIf(j, "m_RegimeName", r.m_RegimeName);
    ReadIf(j, "m_RegimeSceneName", r.m_RegimeSceneName);
    ReadIf(j, "m_RegimeCaption", r.m_RegimeCaption);
    ReadIf(j, "m_RegimeImage", r.m_RegimeImage);
    ReadIf(j, "m_EnableSteerAngleMultiplier", r.m_EnableSteerAngleMultiplier);
    ReadIf(j, "m_MinSteerAngleMultiplier", r.m_MinSteerAngleMultiplier);
    ReadIf(j, "m_MaxSteerAngleMultiplier", r.m_MaxSteerAngleMultiplier);
    ReadIf(j, "m_MaxSpeedForMinAngleMultiplier", r.m_MaxSpeedForMinAngleMultiplier);
    ReadIf(j, "m_SteerAngleChangeSpeed", r.m_SteerAngleChangeSpeed);
    ReadIf(j, "m_MinSpeedForSteerHelp", r.m_MinSpeedForSteerHelp);
    ReadIf(j, "m_HelpSteerPower", r.m_HelpSteerPower);
    ReadIf(j, "m_OppositeVelocityHelpPower", r.m_OppositeVelocityHelpPower);
    ReadIf(j, "m_PositiveAngularVelocityHelpPower", r.m_PositiveAngularVelocityHelpPower);
    ReadIf(j, "m_MaxAngularVelocityHelpAngle", r.m_MaxAngularVelocityHelpAngle);
    ReadIf(j, "m_AngularVelucityInMaxAngle", r.m_AngularVelucityInMaxAngle);
    ReadIf(j, "m_AngularVelucityInMinAngle", r.m_AngularVelucityInMinAngle);
    ReadIf(j, "m_HandBrakeForwardStiffness", r.m_HandBrakeForwardStiffness);
    ReadIf(j, "m_HandBrakeSidewaysStiffness", r.m_HandBrakeSidewaysStiffness);
    if (j.contains("m_AiConfog") &&
        !ReadRecord(j.at("m_AiConfog"), r.m_AiConfog, where + ".m_AiConfog", error))
        return false;
    if (j.contains("m_FrontWheelsConfig") &&
        !ReadRecord(j.at("m_FrontWheelsConfig"), r.m_FrontWheelsConfig, where + ".m_FrontWheelsConfig", error))
        return false;
    if (j.contains("m_RearWheelsConfig") &&
        !ReadRecord(j.at("m_RearWheelsConfig"), r.m_RearWheelsConfig, where + ".m_RearWheelsConfig", error))
        return false;
    if (j.contains("m_AvailableCars")) {
        for (const auto& name : j.at("m_AvailableCars")) {
            auto car = game.FindCar(name.get<std::string>());
            if (!car) {
                error = where + ".m_AvailableCars: no car named '" + name.get<std::string>() + "'";
                return false;
            }
            r.AddAvailableCar(car);
        }
    }
    game.Regimes.push_back(regime);
    return true;
}

bool ReadAll(const Json& root, Settings& s, const std::string& source, std::string& error) {
    if (!root.is_object()) {
        error = source + ": expected an object";
        return false;
    }
    if (root.contains("GameSettings")) {
        const Json& g = root.at("GameSettings");
        GameSettings& game = s.GetGameSettings();
        ReadIf(g, "MenuSceneName", game.MenuSceneName);
        ReadIf(g, "BotNames", game.BotNames);
        if (g.contains("Cars")) {
            for (size_t i = 0; i < g.at("Cars").size(); ++i) {
                auto car = std::make_shared<CarPreset>();
                if (!ReadRecord(g.at("Cars")[i], *car, source + ": Cars[" + std::to_string(i) + "]", error))
                    return false;
                game.Cars.push_back(car);
            }
        }
        if (g.contains("Regimes")) {
            for (size_t i = 0; i < g.at("Regimes").size(); ++i) {
                if (!ReadRegime(g.at("Regimes")[i], game, source + ": Regimes[" + std::to_string(i) + "]", error))
                    return false;
            }
        }
        if (g.contains("Tracks")) {
            for (size_t i = 0; i < g.at("Tracks").size(); ++i) {
                TrackPreset t;
                std::string where = source + ": Tracks[" + std::to_string(i) + "]";
                if (!ReadRecord(g.at("Tracks")[i], t, where, error)) return false;
                if (!game.FindRegime(t.RegimeName)) {
                    error = where + ".RegimeName: no regime named '" + t.RegimeName + "'";
                    return false;
                }
                game.Tracks.push_back(t);
            }
        }
    }
    if (root.contains("GraphicsSettings")) {
        const Json& g = root.at("GraphicsSettings");
        ReadIf(g, "m_TargetFPSStandalone", s.GetGraphicsSettings().m_TargetFPSStandalone);
        ReadIf(g, "m_TargetFPSMobile", s.GetGraphicsSettings().m_TargetFPSMobile);
    }
    if (root.contains("LayerSettings")) {
        const Json& l = root.at("LayerSettings");
        ReadIf(l, "RoadMask", s.GetLayerSettings().RoadMask);
        ReadIf(l, "BrakingGroundMask", s.GetLayerSettings().BrakingGroundMask);
    }
    if (root.contains("SoundSettings")) {
        const Json& l = root.at("SoundSettings");
        ReadIf(l, "AsphaltSlipClip", s.GetSoundSettings().AsphaltSlipClip);
        ReadIf(l, "GroundSlipClip", s.GetSoundSettings().GroundSlipClip);
    }
    if (root.contains("ResourcesSettings")) {
        ReadIf(root.at("ResourcesSettings"), "LoadingScreenScene",
               s.GetResourcesSettings().LoadingScreenScene);
    }
    return true;
}

}  // namespace

std::shared_ptr<RegimeSettings> GameSettings::FindRegime(std::string_view name) const {
    for (const auto& r : Regimes) {
        if (r->m_RegimeName == name) return r;
    }
    return nullptr;
}

std::shared_ptr<CarPreset> GameSettings::FindCar(std::string_view name) const {
    for (const auto& c : Cars) {
        if (c->CarName == name) return c;
    }
    return nullptr;
}

const TrackPreset* GameSettings::FindTrack(std::string_view name) const {
    for (const auto& t : Tracks) {
        if (t.TrackName == name) return &t;
    }
    return nullptr;
}

bool Settings::LoadFromJson(std::string_view json, std::string_view source, std::string& error) {
    auto fresh = std::make_unique<Settings>();
    try {
        Json root = Json::parse(json);
        if (!ReadAll(root, *fresh, std::string(source), error)) return false;
    } catch (const std::exception& e) {
        error = std::string(source) + ": " + e.what();
        return false;
    }
    Root() = std::move(fresh);
    return true;
}

void Settings::Reset() { Root().reset(); }

Settings& Settings::Instance() {
    auto& root = Root();
    if (root) return *root;
    std::string error;
    auto path = Assets::PathOf("data", "Settings", ".json");
    std::ifstream in(path ? *path : std::filesystem::path{});
    if (!in) {
        Log::Error("racing settings: cannot read assets/data/Settings.json; no cars or tracks");
        root = std::make_unique<Settings>();
        return *root;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!LoadFromJson(ss.str(), "assets/data/Settings.json", error)) {
        Log::Error("racing settings: " + error + "; running without cars or tracks");
        root = std::make_unique<Settings>();
    }
    return *root;
}

}  // namespace bt
