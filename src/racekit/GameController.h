#pragma once
// The race scene's controller: collects or spawns the cars (the player's chosen car and AI cars
// drawn from the regime), shuffles them onto the start grid, builds the race rules and runs the
// start countdown. For the rest of the race it is the scene's registry of cars and of the race's
// start and end, and the racing kit's host.
//
// Start-up (scene wiring): Start runs CustomAwake, then, one frame later when every component of
// the scene has had its first frame, starts the ranking (PositioningSystem::CustomStart).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/racing/CarColorPreset.h"
#include "platform/racing/RaceEntity.h"
#include "platform/racing/RaceHost.h"
#include "platform/runtime/Ref.h"
#include "platform/signal/Signal.h"

namespace bt {

struct CarPreset;
class Component;
class PositioningSystem;
class RegimeSettings;
class Vehicle;

class GameController : public RaceHost {
  public:
    GameController() = default;
    GameController(const GameController& other);

    // --- scene-file fields
    Ref<SceneObject> CountdownObject;            // template of the countdown display
    float CountdownTime = 3;                     // seconds from showing it to the start
    float DellayCountdownShowHide = 1;           // seconds it stays after the start
    std::vector<Ref<SceneObject>> CarPositions;  // the start grid
    Ref<PositioningSystem> m_PositioningSystem;
    std::string RegimeForDebug;  // regime name used without loading parameters

    // --- the running race
    static inline Ref<GameController> Instance;
    static inline std::shared_ptr<BaseRaceEntity> RaceEntity;
    bool m_GameIsEnded = false;
    bool m_RaceIsStarted = false;
    Signal<> RatingOfPlayersChanged;
    Signal<> OnEndGameAction;
    Signal<> OnStartRaceAction;
    Signal<> FixedUpdateAction;
    std::vector<Ref<Vehicle>> m_AllCars;
    Ref<Vehicle> m_PlayerCar;

    // --- static queries
    [[nodiscard]] static Vehicle* PlayerCar();  // null when no live controller
    [[nodiscard]] static std::vector<Ref<Vehicle>>& AllCars();
    [[nodiscard]] static bool RaceIsStarted();
    [[nodiscard]] static bool RaceIsEnded();
    [[nodiscard]] static bool InGameScene();
    [[nodiscard]] static bool InPause();
    // The parts only the player's car carries; AI cars are made without them. The match's
    // parts (boosts, loadout handling, air control) mark themselves, as the race kit sits below
    // the match and cannot name them. Every call returns true, for a start-up constant.
    static bool MarkPlayerOnlyPart(std::type_index type);
    [[nodiscard]] static bool IsPlayerOnlyPart(const Component& part);

    // --- set-up
    [[nodiscard]] PositioningSystem* GetPositioningSystem() const {
        return m_PositioningSystem.Get();
    }
    void CustomAwake();
    void InitRaceEntity();
    Routine StartCountdown();
    [[nodiscard]] Ref<SceneObject> CountdownCopy() const { return countdown_; }

    // --- RaceHost
    [[nodiscard]] std::vector<Vehicle*> RaceCars() const override;
    void RaceCarsInto(std::vector<Vehicle*>& out) const override {
        out.clear();
        for (const auto& c : m_AllCars) out.push_back(c.Get());
    }
    [[nodiscard]] Vehicle* RacePlayerCar() const override { return m_PlayerCar.Get(); }
    [[nodiscard]] bool IsRaceStarted() const override { return m_RaceIsStarted; }
    [[nodiscard]] bool IsRaceEnded() const override { return m_GameIsEnded; }
    [[nodiscard]] int RaceLapsCount() const override;
    [[nodiscard]] BaseRaceEntity* RaceRules() const override { return RaceEntity.get(); }
    void RaiseEndGame() override { OnEndGameAction.Invoke(); }
    void RaiseRatingOfPlayersChanged() override { RatingOfPlayersChanged.Invoke(); }

    // --- lifecycle
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    [[nodiscard]] bool LoadingParamsFitThisRace() const;
    // --- the steps of CustomAwake, in order
    // False when the race runs on its own: no loading parameters, or ones left over from
    // another race (then cleared).
    bool KeepLoadingParams();
    void UseDebugRegime();  // the regime named by RegimeForDebug, its scene loaded if missing
    void RegisterRace();    // the scene's controller and racing host; the countdown starts
    void CollectSceneCars();
    void HideGridMarkers();
    void SilenceCars();       // no car listens yet
    void ReplaceSceneCars();  // spawns the chosen cars in place of the scene's
    void SpawnPlayerCar();
    void SpawnAiCars();
    void ShuffleCars();
    [[nodiscard]] static CarColorPreset RivalColor(const CarPreset& preset);
    bool PlaceCarsOnGrid();  // false (logged) when the grid has too few places
    void ChooseDebugPlayerCar();
    void MeasureProgress();  // every car gets its progress measure
    // A copy of the car template, set up by `prepare` before any of its components wakes.
    [[nodiscard]] Vehicle* SpawnCar(const std::string& templateName,
                                    const std::function<void(SceneObject&)>& prepare);
    Ref<SceneObject> countdown_;
    SignalConnection endGame_;  // on its own OnEndGameAction
};

}  // namespace bt
