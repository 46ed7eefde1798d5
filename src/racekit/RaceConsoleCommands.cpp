// The console's `race` commands: the race state, the autopilot, a quick race, and waiting for
// the end with the results.

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/console/ConsoleRegistry.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/racing/PlayerProfile.h"
#include "platform/racing/PositioningCar.h"
#include "platform/racing/Settings.h"
#include "platform/racing/UserControl.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/SceneLoader.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/InvariantText.h"
#include "racekit/GameController.h"
#include "racekit/PositioningSystem.h"

namespace bt {

namespace {

const char* Bool(bool b) {
    return b ? "true" : "false";
}

// from_chars stops at the first character it cannot use, so the end test rejects "3x"; "-1" parses
// but fails the sign test, and an empty word or a number too large for int gives an error code.
// out may already hold a rejected number when this returns false, so the caller must not go on
// with it.
bool ParseCount(const std::string& word, int& out) {
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc{} && p == word.data() + word.size() && out >= 0;
}

// The player's nitro count, read by the booster's field name as the console's get reads it:
// the race's own commands stay free of the match's headers.
int NitroOf(const SceneObject& car) {
    const TypeInfo* booster = TypeRegistry::Find("BoostSystem");
    const FieldInfo* nitro = booster ? booster->FindField("availableNitro") : nullptr;
    // A booster type or field that is not registered reads as 0, the same as a booster with no
    // nitro left.
    if (!nitro) return 0;
    for (const auto& c : car.components()) {
        const Component& component = *c;
        // The dynamic type must be exactly the registered one, so a subclass is passed over, as is
        // a component already queued for destruction.
        if (component.IsDestroyQueued() || std::type_index(typeid(component)) != booster->type) {
            continue;
        }
        Value v = nitro->get(component);
        if (const int* count = std::get_if<int>(&v)) return *count;
    }
    return 0;
}

// The two race flags are printed in any scene, the cars only in a race scene, and the player's
// line last. The car lines depend on the ranking, so before it has started they can show position
// 0.
void PrintState(ConsoleContext& ctx) {
    ctx.Print(std::string("started ") + Bool(GameController::RaceIsStarted()));
    ctx.Print(std::string("ended ") + Bool(GameController::RaceIsEnded()));
    if (!GameController::InGameScene()) return;
    int laps = PositioningSystem::LapsCount();
    Vehicle* player = GameController::PlayerCar();
    const auto& cars = GameController::AllCars();
    for (size_t i = 0; i < cars.size(); ++i) {
        Vehicle* car = cars[i].Get();
        // A car that is gone prints no line but keeps its number: with the second of three
        // missing, the lines read car 1 and car 3.
        if (!car) continue;
        PositioningCar* tracker = car->FindComponent<PositioningCar>();
        // This is a zero-based index, or -1 for an unranked car; it is printed one-based, so 0
        // shows as 1 and -1 shows as 0.
        int position = PositioningSystem::GetCarPos(car);
        // A car finished by force at the end did not finish: "finished false dnf".
        bool dnf = tracker && tracker->IsForceFinished();
        ctx.Print(fmt::format("car {} {} position {} laps {}/{} finished {}{}", i + 1,
                              car == player ? "player" : "ai", position < 0 ? 0 : position + 1,
                              tracker ? tracker->LapsDone(laps) : 0, laps,
                              Bool(tracker && tracker->IsFinished() && !dnf), dnf ? " dnf" : ""));
    }
    if (!player) {
        ctx.Print("player none");
        return;
    }
    ctx.Print(fmt::format("player speed {} gear {} nitro {}", std::lround(player->SpeedInHour()),
                          player->CurrentGear(), NitroOf(player->sceneObject())));
}

// The grid places of a track scene (its race's CarPositions), read from the scene file:
// a count of cars is checked before any is made.
std::optional<size_t> GridPlaces(const std::string& sceneName) {
    std::string text;
    std::string error;
    // An empty result means the number of places is unknown, not that there are none; Quick then
    // skips its limit on the AI cars.
    if (!SceneLoader::ReadSceneFile(sceneName, text, error)) return std::nullopt;
    // The false turns parse exceptions off: malformed text gives a discarded value, which is
    // tested before the walk.
    auto scene = nlohmann::json::parse(text, nullptr, false);
    std::optional<size_t> places;
    // A lambda cannot name itself while it is being defined with auto, so it is passed to itself
    // as an argument. The search goes depth first and the first CarPositions array found wins;
    // once places is set, the calls still to come return at once.
    auto walk = [&](const nlohmann::json& node, auto& self) -> void {
        if (places) return;
        if (node.is_object()) {
            if (auto it = node.find("CarPositions"); it != node.end() && it->is_array()) {
                places = it->size();
                return;
            }
        }
        if (node.is_structured()) {
            for (const auto& child : node) self(child, self);
        }
    };
    if (!scene.is_discarded()) walk(scene, walk);
    return places;
}

// Checks the arguments, the track, the car and the grid before it changes anything, then loads the
// race and runs frames until it is under way. args[0] is the verb itself, so two words mean that a
// count was given; otherwise three AI cars are used.
bool Quick(ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
    int aiCount = 3;
    if (args.size() > 2) {
        error = "usage: race quick [AI_COUNT]";
        return false;
    }
    if (args.size() == 2 && !ParseCount(args[1], aiCount)) {
        error = "race quick wants a whole number of AI cars, not '" + args[1] + "'";
        return false;
    }
    GameSettings& game = Settings::Instance().GetGameSettings();
    if (game.Tracks.empty()) {
        error = "race quick: the racing settings have no track";
        return false;
    }
    const TrackPreset& track = game.Tracks.front();
    auto regime = game.FindRegime(track.RegimeName);
    // An unknown regime yields an empty list, so the one test below covers both cases and regime
    // can be dereferenced after it.
    auto cars = regime ? regime->AvailableCars() : std::vector<std::shared_ptr<const CarPreset>>{};
    if (cars.empty()) {
        error = "race quick: the regime '" + track.RegimeName + "' has no car";
        return false;
    }
    // One place is the player's.
    if (auto places = GridPlaces(track.SceneName);
        places && static_cast<size_t>(aiCount) + 1 > *places) {
        // With 4 places, 4 AI cars are refused because 4 + 1 > 4, and the message names 3 as the
        // most. The test for zero places keeps the unsigned subtraction from wrapping round.
        error = fmt::format("race quick: the track's grid places {} AI cars at most, not {}",
                            *places > 0 ? *places - 1 : 0, aiCount);
        return false;
    }
    auto car = cars.front();
    // The parameters go in before the load, because objects of the race read WorldLoading as they
    // wake: PositioningSystem takes its lap count from there.
    WorldLoading::SetLoadingParams(car, car->ColorAt(PlayerProfile::GetCarColorIndex(car->CarName)),
                                   track, regime, aiCount);
    LoadingScreen::LoadTrack(track.SceneName, regime->RegimeSceneName());
    // If a race is already running, its controller could pass the test below straight away;
    // remembering it lets the loop wait for a different one.
    GameController* before = GameController::Instance.Get();
    for (int i = 0; i < 600; ++i) {
        ctx.RunFrames(1);
        GameController* now = GameController::Instance.Get();
        PositioningSystem* ranking = PositioningSystem::Instance.Get();
        // The ranking must have started as well as the race, so that a `race` command given right
        // after this one finds the cars ranked.
        if (LoadingScreen::IsLoaded() && now && now != before && now->IsStarted() && ranking &&
            ranking->isStarted) {
            return true;
        }
        // A new controller may be allocated at the address of the old one. Clearing the pointer
        // once the old one has gone keeps the new one from being taken for it.
        if (before && !GameController::Instance) before = nullptr;  // the old race is gone
    }
    error = "race quick: the race scene did not come up within 600 frames";
    return false;
}

// Runs frames until the race ends or the limit, 120 seconds by default, is used up. It fails at
// once when no race scene is loaded, since there would be no end to wait for.
bool WaitEnd(ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
    double limit = 120;
    if (args.size() == 2) {
        auto s = InvariantText::ParseDouble(args[1]);
        if (!s || *s <= 0) {
            error = "race wait-end wants a number of seconds, not '" + args[1] + "'";
            return false;
        }
        limit = *s;
    }
    if (!GameController::InGameScene()) {
        error = "race wait-end: no race is loaded";
        return false;
    }
    // The limit is turned into frames and rounded up: 1 s at 0.3 s a frame gives 4 frames. It is
    // therefore counted in frame time, not by the clock, and the lower bound prevents a division
    // by zero.
    int frames = static_cast<int>(std::ceil(limit / std::max(1e-4f, ctx.FrameTime())));
    for (int i = 0; i < frames; ++i) {
        if (GameController::RaceIsEnded()) return true;
        ctx.RunFrames(1);
    }
    // The loop tests before it runs a frame, so a race that ends in the last frame is only seen
    // here.
    if (GameController::RaceIsEnded()) return true;
    error = fmt::format("race wait-end: the race did not end within {} s",
                        InvariantText::Double(limit));
    return false;
}

void PrintResults(ConsoleContext& ctx) {
    BaseRaceEntity* rules = GameController::RaceEntity.get();
    // Results are read only once the rules report the end; before that, or with no rules object,
    // the answer is "results none" and the command still succeeds.
    if (!rules || !rules->IsEnded()) {
        ctx.Print("results none");
        return;
    }
    for (const RaceResult& r : rules->Results()) {
        // gridIndex is zero-based and printed from 1, which matches the car numbers of the state
        // output, while position is printed as stored. Only the player's line gets the extra
        // "dnf"; a forced AI car shows just "forced true".
        ctx.Print(fmt::format("result {} car {} {} forced {} prize {}{}", r.position,
                              r.gridIndex + 1, r.isPlayer ? "player" : "ai", Bool(r.forced),
                              r.prize, r.isPlayer && r.forced ? " dnf" : ""));
    }
}

// Registration happens while the program's statics are initialized. args holds the words after
// `race`, so none at all means print the state. A branch that returns false has filled error
// first, and a new subcommand should do the same and be added to both usage texts.
[[maybe_unused]] const bool kRaceCommandRegistered = ConsoleRegistry::AddCommand(
    "race",
    "race | race autopilot on|off | race coach | race quick [AI_COUNT] | race wait-end [SECONDS] | "
    "race results",
    [](ConsoleContext& ctx, const std::vector<std::string>& args, std::string& error) {
        if (args.empty()) {
            PrintState(ctx);
            return true;
        }
        const std::string& verb = args[0];
        if (verb == "autopilot") {
            if (args.size() != 2 || (args[1] != "on" && args[1] != "off")) {
                error = "usage: race autopilot on|off";
                return false;
            }
            UserControl::SetAutopilot(args[1] == "on");
            return true;
        }
        if (verb == "coach") {
            // The first ask starts the coach; it advises from the next step on.
            UserControl::SetCoaching(true);
            auto advice = UserControl::CoachAdvice();
            ctx.Print(
                fmt::format("coach steer {} throttle {}", advice.horizontal, advice.vertical));
            return true;
        }
        if (verb == "quick") return Quick(ctx, args, error);
        if (verb == "wait-end") {
            if (args.size() > 2) {
                error = "usage: race wait-end [SECONDS]";
                return false;
            }
            return WaitEnd(ctx, args, error);
        }
        if (verb == "results") {
            PrintResults(ctx);
            return true;
        }
        error = "race: unknown subcommand '" + verb +
                "' (race, race autopilot on|off, race coach, race quick [AI_COUNT], race wait-end "
                "[SECONDS], "
                "race results)";
        return false;
    });

}  // namespace

}  // namespace bt
