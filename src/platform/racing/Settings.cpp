/*
 * Turns settings text into one process-wide Settings object, and accepts either the whole text or
 * none of it. LoadFromJson fills a fresh object through ReadAll, passes it to CheckRanges and only
 * then moves it into Root(), which Instance() and Reset() share. Inside ReadAll the order matters:
 * cars first, then the regimes that name cars, then the tracks that name a regime, since a name is
 * looked up among what has been read so far. The readers stop at the first problem, put its place
 * and cause in error and return false, so a caller has only to pass the failure on.
 */
#include "platform/racing/Settings.h"

#include "platform/runtime/Assets.h"
#include "platform/runtime/FieldCodec.h"
#include "platform/services/Log.h"

namespace bt {

namespace {

// The field codecs take a LoadContext to turn object ids into scene objects. Settings are read
// without a scene, so an id comes back as null here.
struct NoObjects : LoadContext {
    [[nodiscard]] SceneObject* ObjectById(long long) const override { return nullptr; }
};

// The static sits inside the function so that it exists before its first use, whichever code asks
// first. It is null until something is loaded and again after Reset(), and Instance() takes null
// as the sign to read the file.
std::unique_ptr<Settings>& Root() {
    static std::unique_ptr<Settings> root;
    return root;
}

// The codec tells what is wrong with the value and the place is put in front of it here, as in
// "source: Cars[2]: ...". The caller's error is left alone on success.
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

// A value of the wrong kind is the file's fault: named by its place, never thrown.
template <class T>
bool ReadIf(const Json& j, const char* key, T& out, const std::string& where, std::string& error) {
    // A missing key counts as success and leaves out as it was, so the structs' own defaults hold
    // for whatever the text leaves out.
    if (!j.contains(key)) return true;
    return ReadRecord(j.at(key), out, where + "." + key, error);
}

// The caller checks that the key is there first, because at() throws on a missing one. The kind is
// tested before the walk, since looping over a JSON object would visit its values and take them
// for list entries.
bool IsList(const Json& j, const char* key, const std::string& where, std::string& error) {
    if (j.at(key).is_array()) return true;
    error = where + "." + key + ": expected a list";
    return false;
}

// Needed for a section read key by key: contains() is false for anything but an object, so a
// section given as a number or a list would otherwise pass as one with no keys and quietly keep
// the defaults.
bool IsSection(const Json& j, const std::string& where, std::string& error) {
    if (j.is_object()) return true;
    error = where + ": expected an object";
    return false;
}

// Builds one regime and adds it to game. Its cars are looked up in game.Cars, so these must have
// been read already.
bool ReadRegime(const Json& j, GameSettings& game, const std::string& where, std::string& error) {
    std::shared_ptr<RegimeSettings> regime;
    // The concrete type has to be settled before the shared fields are read, because the object
    // cannot change its type later. The presence of the key decides, not its content: an empty
    // Drift object still gives a drift regime, with default drift values.
    if (j.contains("Drift")) {
        auto drift = std::make_shared<DriftRegimeSettings>();
        const Json& d = j.at("Drift");
        if (!IsSection(d, where + ".Drift", error)) return false;
        if (!ReadIf(d, "m_MinAngleForDrift", drift->m_MinAngleForDrift, where + ".Drift", error))
            return false;
        if (!ReadIf(d, "m_MinSpeedForDrift", drift->m_MinSpeedForDrift, where + ".Drift", error))
            return false;
        if (!ReadIf(d, "m_ScorePerSecond", drift->m_ScorePerSecond, where + ".Drift", error))
            return false;
        regime = drift;
    } else {
        regime = std::make_shared<RegimeSettings>();
    }
    // Both kinds are filled through the base from here on, so the shared fields are read in one
    // place.
    RegimeSettings& r = *regime;
    if (!IsSection(j, where, error)) return false;
    if (!ReadIf(j, "m_RegimeName", r.m_RegimeName, where, error)) return false;
    if (!ReadIf(j, "m_RegimeSceneName", r.m_RegimeSceneName, where, error)) return false;
    if (!ReadIf(j, "m_RegimeCaption", r.m_RegimeCaption, where, error)) return false;
    if (!ReadIf(j, "m_RegimeImage", r.m_RegimeImage, where, error)) return false;
    if (!ReadIf(j, "m_EnableSteerAngleMultiplier", r.m_EnableSteerAngleMultiplier, where, error))
        return false;
    if (!ReadIf(j, "m_MinSteerAngleMultiplier", r.m_MinSteerAngleMultiplier, where, error))
        return false;
    if (!ReadIf(j, "m_MaxSteerAngleMultiplier", r.m_MaxSteerAngleMultiplier, where, error))
        return false;
    if (!ReadIf(j, "m_MaxSpeedForMinAngleMultiplier", r.m_MaxSpeedForMinAngleMultiplier, where,
                error))
        return false;
    if (!ReadIf(j, "m_SteerAngleChangeSpeed", r.m_SteerAngleChangeSpeed, where, error))
        return false;
    if (!ReadIf(j, "m_MinSpeedForSteerHelp", r.m_MinSpeedForSteerHelp, where, error)) return false;
    if (!ReadIf(j, "m_HelpSteerPower", r.m_HelpSteerPower, where, error)) return false;
    if (!ReadIf(j, "m_OppositeVelocityHelpPower", r.m_OppositeVelocityHelpPower, where, error))
        return false;
    if (!ReadIf(j, "m_PositiveAngularVelocityHelpPower", r.m_PositiveAngularVelocityHelpPower,
                where, error))
        return false;
    if (!ReadIf(j, "m_MaxAngularVelocityHelpAngle", r.m_MaxAngularVelocityHelpAngle, where, error))
        return false;
    if (!ReadIf(j, "m_AngularVelucityInMaxAngle", r.m_AngularVelucityInMaxAngle, where, error))
        return false;
    if (!ReadIf(j, "m_AngularVelucityInMinAngle", r.m_AngularVelucityInMinAngle, where, error))
        return false;
    if (!ReadIf(j, "m_HandBrakeForwardStiffness", r.m_HandBrakeForwardStiffness, where, error))
        return false;
    if (!ReadIf(j, "m_HandBrakeSidewaysStiffness", r.m_HandBrakeSidewaysStiffness, where, error))
        return false;
    // The key has to match the spelling in the settings text; under another spelling the block
    // would count as absent and the defaults would stay.
    if (j.contains("m_AiConfog") &&
        !ReadRecord(j.at("m_AiConfog"), r.m_AiConfog, where + ".m_AiConfog", error))
        return false;
    if (j.contains("m_FrontWheelsConfig") &&
        !ReadRecord(j.at("m_FrontWheelsConfig"), r.m_FrontWheelsConfig,
                    where + ".m_FrontWheelsConfig", error))
        return false;
    if (j.contains("m_RearWheelsConfig") &&
        !ReadRecord(j.at("m_RearWheelsConfig"), r.m_RearWheelsConfig, where + ".m_RearWheelsConfig",
                    error))
        return false;
    if (j.contains("m_AvailableCars")) {
        if (!IsList(j, "m_AvailableCars", where, error)) return false;
        for (const auto& name : j.at("m_AvailableCars")) {
            // Asking another kind for a string would throw, and the message would then lack the
            // regime's place.
            if (!name.is_string()) {
                error = where + ".m_AvailableCars: expected car names";
                return false;
            }
            // One unknown name refuses the whole text rather than leaving the regime a car short:
            // with cars A and B loaded, the list [A, C] fails on C.
            auto car = game.FindCar(name.get<std::string>());
            if (!car) {
                error = where + ".m_AvailableCars: no car named '" + name.get<std::string>() + "'";
                return false;
            }
            r.AddAvailableCar(car);
        }
    }
    // Reached only when the entire regime was read, and a failed entry ends the load, so
    // Regimes[i] is entry i of the text. CheckRanges relies on this when it names a place by its
    // index.
    game.Regimes.push_back(regime);
    return true;
}

// An absent section leaves its part at the defaults. A failure can leave s half filled, so it must
// be an object the caller can throw away.
bool ReadAll(const Json& root, Settings& s, const std::string& source, std::string& error) {
    if (!root.is_object()) {
        error = source + ": expected an object";
        return false;
    }
    if (root.contains("GameSettings")) {
        const Json& g = root.at("GameSettings");
        const std::string section = source + ": GameSettings";
        if (!IsSection(g, section, error)) return false;
        GameSettings& game = s.GetGameSettings();
        if (!ReadIf(g, "MenuSceneName", game.MenuSceneName, section, error)) return false;
        if (!ReadIf(g, "BotNames", game.BotNames, section, error)) return false;
        if (g.contains("Cars")) {
            if (!IsList(g, "Cars", section, error)) return false;
            for (size_t i = 0; i < g.at("Cars").size(); ++i) {
                // Cars are held by shared pointer, so that a regime naming one is handed this same
                // preset and not a copy.
                auto car = std::make_shared<CarPreset>();
                if (!ReadRecord(g.at("Cars")[i], *car, source + ": Cars[" + std::to_string(i) + "]",
                                error))
                    return false;
                game.Cars.push_back(car);
            }
        }
        if (g.contains("Regimes")) {
            if (!IsList(g, "Regimes", section, error)) return false;
            for (size_t i = 0; i < g.at("Regimes").size(); ++i) {
                if (!ReadRegime(g.at("Regimes")[i], game,
                                source + ": Regimes[" + std::to_string(i) + "]", error))
                    return false;
            }
        }
        if (g.contains("Tracks")) {
            if (!IsList(g, "Tracks", section, error)) return false;
            for (size_t i = 0; i < g.at("Tracks").size(); ++i) {
                TrackPreset t;
                std::string where = source + ": Tracks[" + std::to_string(i) + "]";
                if (!ReadRecord(g.at("Tracks")[i], t, where, error)) return false;
                // The regime has to be among those read just above, so a text with a track but no
                // regimes is refused, while an empty track list passes.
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
        const std::string section = source + ": GraphicsSettings";
        if (!IsSection(g, section, error)) return false;
        if (!ReadIf(g, "m_TargetFPSStandalone", s.GetGraphicsSettings().m_TargetFPSStandalone,
                    section, error))
            return false;
        if (!ReadIf(g, "m_TargetFPSMobile", s.GetGraphicsSettings().m_TargetFPSMobile, section,
                    error))
            return false;
    }
    if (root.contains("LayerSettings")) {
        const Json& l = root.at("LayerSettings");
        const std::string section = source + ": LayerSettings";
        if (!IsSection(l, section, error)) return false;
        if (!ReadIf(l, "RoadMask", s.GetLayerSettings().RoadMask, section, error)) return false;
        if (!ReadIf(l, "BrakingGroundMask", s.GetLayerSettings().BrakingGroundMask, section, error))
            return false;
    }
    if (root.contains("SoundSettings")) {
        const Json& l = root.at("SoundSettings");
        const std::string section = source + ": SoundSettings";
        if (!IsSection(l, section, error)) return false;
        if (!ReadIf(l, "AsphaltSlipClip", s.GetSoundSettings().AsphaltSlipClip, section, error))
            return false;
        if (!ReadIf(l, "GroundSlipClip", s.GetSoundSettings().GroundSlipClip, section, error))
            return false;
    }
    if (root.contains("ResourcesSettings")) {
        const std::string section = source + ": ResourcesSettings";
        // The || stops at the first failure, so the scene name is looked for only in a real
        // object.
        if (!IsSection(root.at("ResourcesSettings"), section, error) ||
            !ReadIf(root.at("ResourcesSettings"), "LoadingScreenScene",
                    s.GetResourcesSettings().LoadingScreenScene, section, error))
            return false;
    }
    return true;
}

// Numbers of the right kind that the race still cannot take (a wheel of radius -1 turns every
// sum after it into NaN): named by their place, and the file is refused as a malformed one.
bool CheckRanges(Settings& s, const std::string& source, std::string& error) {
    // Written as value >= low so that NaN, for which the comparison is false, is refused as well.
    // The bound itself passes: a price of 0 is accepted, -1 is not.
    auto atLeast = [&](float value, float low, const std::string& where) {
        if (value >= low) return true;
        error = source + ": " + where + ": " + std::to_string(value) + " is below " +
                std::to_string(low);
        return false;
    };
    const GameSettings& game = s.GetGameSettings();
    for (size_t i = 0; i < game.Regimes.size(); ++i) {
        const RegimeSettings& r = *game.Regimes[i];
        const std::string where = "GameSettings.Regimes[" + std::to_string(i) + "]";
        // Pairing each config with its key lets one loop check both axles and still name the right
        // one, as in "GameSettings.Regimes[0].m_RearWheelsConfig.radius".
        const std::pair<const char*, const WheelConfig*> wheels[] = {
            {".m_FrontWheelsConfig", &r.m_FrontWheelsConfig},
            {".m_RearWheelsConfig", &r.m_RearWheelsConfig}};
        for (const auto& [name, w] : wheels) {
            const std::string at = where + name;
            // The radius alone has a bound above zero; the other figures may be 0.
            if (!atLeast(w->radius, 0.01f, at + ".radius") ||
                !atLeast(w->suspensionDistance, 0, at + ".suspensionDistance") ||
                !atLeast(w->spring, 0, at + ".spring") || !atLeast(w->damper, 0, at + ".damper") ||
                !atLeast(w->forwardFriction, 0, at + ".forwardFriction") ||
                !atLeast(w->sidewaysFriction, 0, at + ".sidewaysFriction"))
                return false;
        }
        // MaxSpeed is measured against this regime's own MinSpeed: a MinSpeed of 30 with a
        // MaxSpeed of 20 is refused, and equal speeds pass.
        if (!atLeast(r.m_AiConfog.MinSpeed, 0, where + ".m_AiConfog.MinSpeed") ||
            !atLeast(r.m_AiConfog.MaxSpeed, r.m_AiConfog.MinSpeed, where + ".m_AiConfog.MaxSpeed"))
            return false;
    }
    for (size_t i = 0; i < game.Tracks.size(); ++i) {
        const std::string where = "GameSettings.Tracks[" + std::to_string(i) + "]";
        if (!atLeast(static_cast<float>(game.Tracks[i].LapsCount), 1, where + ".LapsCount") ||
            !atLeast(static_cast<float>(game.Tracks[i].Price), 0, where + ".Price"))
            return false;
    }
    for (size_t i = 0; i < game.Cars.size(); ++i) {
        const std::string where = "GameSettings.Cars[" + std::to_string(i) + "]";
        if (!atLeast(static_cast<float>(game.Cars[i]->Price), 0, where + ".Price")) return false;
    }
    return true;
}

}  // namespace

// Walks the list in order with an exact comparison, so the first of several equal names wins; null
// means there is none.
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

// Returns a pointer into the Tracks vector, unlike the shared pointers of the other two lookups,
// so it holds only until Tracks changes or the settings are replaced.
const TrackPreset* GameSettings::FindTrack(std::string_view name) const {
    for (const auto& t : Tracks) {
        if (t.TrackName == name) return &t;
    }
    return nullptr;
}

// Success destroys the former root, so a reference kept from an earlier Instance() must be fetched
// again. The source serves only to begin the error text.
bool Settings::LoadFromJson(std::string_view json, std::string_view source, std::string& error) {
    auto fresh = std::make_unique<Settings>();
    try {
        Json root = Json::parse(json);
        if (!ReadAll(root, *fresh, std::string(source), error) ||
            !CheckRanges(*fresh, std::string(source), error))
            return false;
    } catch (const std::exception& e) {
        // Text that is not JSON ends here, since parsing reports it by throwing.
        error = std::string(source) + ": " + e.what();
        return false;
    }
    Root() = std::move(fresh);
    return true;
}

// Destroys the settings at once, and references taken from Instance() end with them.
void Settings::Reset() {
    Root().reset();
}

Settings& Settings::Instance() {
    // A reference to the pointer itself: LoadFromJson below fills this same pointer, which is why
    // it can be returned at the end.
    auto& root = Root();
    if (root) return *root;
    std::string error;
    auto path = Assets::PathOf("data", "Settings", ".json");
    std::string text;
    std::string why;
    // The path is tested first because the read dereferences it; without a path, why stays empty
    // in the log.
    if (!path || !Assets::ReadText(*path, text, Assets::kLongestSettingsFile, why)) {
        Log::Error("racing settings: cannot read assets/data/Settings.json (" + why +
                   "); no cars or tracks");
        // The defaults are stored as the root, so later calls return them instead of trying the
        // file and logging again, until Reset().
        root = std::make_unique<Settings>();
        return *root;
    }
    if (!LoadFromJson(text, "assets/data/Settings.json", error)) {
        Log::Error("racing settings: " + error + "; running without cars or tracks");
        // A failed load leaves the root untouched, which here means null, so it needs an object
        // before the return.
        root = std::make_unique<Settings>();
    }
    return *root;
}

}  // namespace bt
