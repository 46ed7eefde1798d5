/*
 * Sets up a race and then answers questions about it. CustomAwake decides between the loading
 * parameters and a debug regime, registers the controller, gathers or spawns the cars, and builds
 * the race rules, while the countdown runs beside it as a routine and raises the start. The static
 * queries go through Instance, so they give empty or false answers until RegisterRace has run. The
 * order of m_AllCars is shared state: it decides which grid place a spawned car gets.
 */
#include "racekit/GameController.h"

#include <algorithm>
#include <cmath>

#include "foundation/ArrayExtensions.h"
#include "platform/audio/AudioListener.h"
#include "platform/racing/AiControl.h"
#include "platform/racing/GameOptions.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/racing/PositioningCar.h"
#include "platform/racing/Settings.h"
#include "platform/racing/UserControl.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "racekit/PositioningSystem.h"

namespace bt {

[[maybe_unused]] const bool kGameControllerRegistered =
    Reflect<GameController>("GameController")
        .Field("CountdownObject", &GameController::CountdownObject)
        .Field("CountdownTime", &GameController::CountdownTime)
        .Field("DellayCountdownShowHide", &GameController::DellayCountdownShowHide)
        .Field("CarPositions", &GameController::CarPositions)
        .Field("m_PositioningSystem", &GameController::m_PositioningSystem)
        .Field("RegimeForDebug", &GameController::RegimeForDebug)
        .Property("RaceIsStarted", [](const GameController& c) { return c.m_RaceIsStarted; })
        .Property("RaceIsEnded", [](const GameController& c) { return c.m_GameIsEnded; })
        .Property("CarCount",
                  [](const GameController& c) { return static_cast<int>(c.m_AllCars.size()); })
        .Method("CustomAwake", &GameController::CustomAwake)
        .Method("InitRaceEntity", &GameController::InitRaceEntity)
        .Register();

// Copies the scene-file fields only. The car list, the start and end flags, the signals and the
// countdown copy begin fresh, so a copied controller does not take over a running race.
GameController::GameController(const GameController& other)
    : RaceHost(other),
      CountdownObject(other.CountdownObject),
      CountdownTime(other.CountdownTime),
      DellayCountdownShowHide(other.DellayCountdownShowHide),
      CarPositions(other.CarPositions),
      m_PositioningSystem(other.m_PositioningSystem),
      RegimeForDebug(other.RegimeForDebug) {}

// --- static queries ------------------------------------------------------------------------

Vehicle* GameController::PlayerCar() {
    GameController* c = Instance.Get();
    return c ? c->m_PlayerCar.Get() : nullptr;
}

std::vector<Ref<Vehicle>>& GameController::AllCars() {
    // The caller gets a reference to the live list, or to this one when no controller is
    // registered. It is shared by later calls, so it has to stay empty.
    static std::vector<Ref<Vehicle>> none;
    GameController* c = Instance.Get();
    return c ? c->m_AllCars : none;
}

bool GameController::RaceIsStarted() {
    return Instance && Instance->m_RaceIsStarted;
}
bool GameController::RaceIsEnded() {
    return Instance && Instance->m_GameIsEnded;
}
bool GameController::InGameScene() {
    return static_cast<bool>(Instance);
}
bool GameController::InPause() {
    // A small tolerance stands in for an exact zero: a clock rate of 0.000001 counts as paused,
    // one of 0.01 does not.
    return std::abs(Time::clockRate()) < 1e-5f;
}

std::vector<Vehicle*> GameController::RaceCars() const {
    std::vector<Vehicle*> out;
    // A reference that no longer resolves comes out as null instead of being dropped, so the
    // result matches m_AllCars index by index and callers have to test each entry.
    for (const auto& c : m_AllCars) out.push_back(c.Get());
    return out;
}

int GameController::RaceLapsCount() const {
    return PositioningSystem::LapsCount();
}

namespace {
std::vector<std::type_index>& PlayerOnlyParts() {
    // Kept inside the function so that it is built on first use. Start-up constants in different
    // source files run in no fixed order, and a namespace-level vector might not exist yet when
    // the first of them marks its type.
    static std::vector<std::type_index> parts;  // filled before main, read while racing
    return parts;
}
}  // namespace

bool GameController::MarkPlayerOnlyPart(std::type_index type) {
    PlayerOnlyParts().push_back(type);
    return true;
}

bool GameController::IsPlayerOnlyPart(const Component& part) {
    const auto& parts = PlayerOnlyParts();
    // typeid gives the part's actual class and the match is exact, so a class derived from a
    // marked one has to be marked itself.
    return std::find(parts.begin(), parts.end(), std::type_index(typeid(part))) != parts.end();
}

bool GameController::LoadingParamsFitThisRace() const {
    const std::string& track = WorldLoading::Track().SceneName;
    // Both the track and the regime's scene, if it names one, have to be loaded. No regime, or a
    // regime with an empty scene name, leaves the track as the only condition.
    if (track.empty() || !world().IsSceneLoaded(track)) return false;
    auto regime = WorldLoading::RegimeSettingsInForce();
    return !regime || regime->RegimeSceneName().empty() ||
           world().IsSceneLoaded(regime->RegimeSceneName());
}

// --- set-up ----------------------------------------------------------------------------------

void GameController::Start() {
    CustomAwake();
    // The controller is passed as a parameter and not captured: a coroutine copies its parameters
    // into its own frame, while captures live in the lambda object, which is gone once this
    // statement ends. The reference is tested after the wait because the controller may be
    // destroyed within that frame.
    StartRoutine([](Ref<GameController> self) -> Routine {
        co_await NextFrame();
        if (self && self->m_PositioningSystem) self->m_PositioningSystem->CustomStart();
    }(Ref<GameController>(this)));
}

Vehicle* GameController::SpawnCar(const std::string& templateName,
                                  const std::function<void(SceneObject&)>& prepare) {
    SceneObject* original = nullptr;
    for (const auto& o : world().objects()) {
        // An object queued for destruction can still be in the list, so it is passed over in
        // favour of a live template of the same name.
        if (o->isTemplate() && o->name == templateName && !o->IsDestroyQueued()) {
            original = o.get();
            break;
        }
    }
    if (!original) {
        Log::Error("no car template named '" + templateName + "' in the loaded scenes");
        return nullptr;
    }
    // The copy comes out inactive, so parts taken off it never wake (the loadout would set the
    // mass) and parts put on it wake with the rest. (Copying adds to the world's objects: hold
    // the template itself, not the list's entry.)
    const bool wasActive = original->liveSelf();
    original->SetLive(false);
    SceneObject* copy = world().Instantiate(*original);
    // The template gets its earlier state back before the copy is checked, so a failed copy does
    // not leave it switched off.
    original->SetLive(wasActive);
    if (!copy) return nullptr;
    Vehicle* v = copy->FindComponent<Vehicle>();
    if (!v) {
        Log::Error("car template '" + templateName + "' has no Vehicle");
        world().Destroy(copy);
        return nullptr;
    }
    prepare(*copy);
    copy->SetLive(true);
    return v;
}

// The order of the steps matters. Cars are collected before they can be silenced or replaced, and
// spawned before they are placed; the progress measure is added only once the final list stands.
// When the grid is too small, the last two steps are left out.
void GameController::CustomAwake() {
    const bool withParams = KeepLoadingParams();
    if (!withParams) UseDebugRegime();
    // The race runs at the frame target of the chosen quality (the merge scene sets its own).
    GameOptions::ApplyQuality();
    RegisterRace();
    CollectSceneCars();
    HideGridMarkers();
    SilenceCars();
    if (withParams) {
        ReplaceSceneCars();
        if (!PlaceCarsOnGrid()) return;
    } else {
        ChooseDebugPlayerCar();
    }
    MeasureProgress();
    InitRaceEntity();
}

bool GameController::KeepLoadingParams() {
    if (!WorldLoading::HasLoadingParams()) return false;
    if (LoadingParamsFitThisRace()) return true;
    // Left over from an earlier race (this track was opened directly): without its regime
    // scene the chosen car has no template. Run as a directly opened track.
    Log::Warning("race: the loading parameters are for '" + WorldLoading::Track().SceneName +
                 "', not this race; running the track on its own");
    WorldLoading::ClearLoadingParams();
    PositioningSystem::SetLapsCount(WorldLoading::LapsCount());  // it took the old track's
    return false;
}

void GameController::UseDebugRegime() {
    auto regime = Settings::Instance().GetGameSettings().FindRegime(RegimeForDebug);
    WorldLoading::SetDebugRegime(regime);
    // The scene is opened on top of the current one, and only when the regime names one that is
    // not loaded yet.
    if (regime && !regime->RegimeSceneName().empty() &&
        !world().IsSceneLoaded(regime->RegimeSceneName())) {
        LoadingScreen::OpenSceneAdditive(regime->RegimeSceneName());
    } else if (!regime) {
        Log::Error("[Debug Scene] no regime named '" + RegimeForDebug + "'");
    }
}

void GameController::RegisterRace() {
    Instance.Reset(this);
    RaceHost::Register(this);
    // The controller listens to its own signal, so whoever calls RaiseEndGame also sets the flag
    // behind RaceIsEnded.
    endGame_ = OnEndGameAction.Connect([self = Ref<GameController>(this)] {
        if (self) self->m_GameIsEnded = true;
    });
    StartRoutine(StartCountdown());
}

void GameController::CollectSceneCars() {
    // Emptied first, because a second call of CustomAwake would otherwise list the same cars
    // twice.
    m_AllCars.clear();
    m_PlayerCar.Reset();
    for (Vehicle* car : world().FindAll<Vehicle>(true)) {
        if (car->FindComponent<UserControl>()) {
            // With several cars carrying UserControl, the first one found stays the player's; the
            // others are logged but still join the list.
            if (!m_PlayerCar)
                m_PlayerCar.Reset(car);
            else
                Log::Error("more than one car carries a player-input component (UserControl)");
        }
        m_AllCars.emplace_back(car);
        car->sceneObject().SetLive(true);
    }
}

void GameController::HideGridMarkers() {
    for (auto& p : CarPositions) {
        if (p) p->SetLive(false);
    }
}

void GameController::SilenceCars() {
    for (auto& car : m_AllCars) {
        if (!car) continue;
        for (AudioListener* l : car->sceneObject().FindComponents<AudioListener>())
            world().Destroy(l);
    }
}

void GameController::ReplaceSceneCars() {
    // The scene's placeholder cars go.
    for (auto& car : m_AllCars) {
        if (car) world().Destroy(&car->sceneObject());
    }
    m_AllCars.clear();
    m_PlayerCar.Reset();
    SpawnPlayerCar();
    SpawnAiCars();
    ShuffleCars();
    // Only the player's car listens.
    if (m_PlayerCar) m_PlayerCar->sceneObject().AttachComponent<AudioListener>();
}

void GameController::SpawnPlayerCar() {
    auto preset = WorldLoading::PlayerCar();
    if (!preset) return;
    Vehicle* car = SpawnCar(preset->CarTemplate, [this](SceneObject& o) {
        // A template may be made for either kind of driver, so the input is added where it is
        // missing and the AI is taken off. This happens while the copy is inactive.
        if (!o.FindComponent<UserControl>()) o.AttachComponent<UserControl>();
        if (AiControl* ai = o.FindComponent<AiControl>()) world().Destroy(ai);
    });
    if (!car) return;
    car->carName = preset->CarName;
    car->SetColor(WorldLoading::SelectedColor());
    m_AllCars.emplace_back(car);
    m_PlayerCar.Reset(car);
}

void GameController::SpawnAiCars() {
    // Each of a random preset of the regime.
    for (int i = 0; i < WorldLoading::AIsCount(); ++i) {
        auto available = WorldLoading::AvailableCars();
        auto preset = ArrayExtensions::RandomChoice(available);
        // A preset or template that cannot be had costs one rival and not the race: with five AI
        // cars asked for and one failing, four are added.
        if (!preset) continue;
        Vehicle* car = SpawnCar(preset->CarTemplate, [this](SceneObject& o) {
            if (!o.FindComponent<AiControl>()) o.AttachComponent<AiControl>();
            if (UserControl* input = o.FindComponent<UserControl>()) world().Destroy(input);
            // The boosts, the loadout's handling and the air control are the player's.
            for (const auto& c : o.components()) {
                if (IsPlayerOnlyPart(*c)) world().Destroy(c.get());
            }
        });
        if (!car) continue;
        car->carName = preset->CarName;
        car->SetColor(RivalColor(*preset));
        m_AllCars.emplace_back(car);
    }
}

// A random colour of the preset, but never the player's own: the next one of the list then.
CarColorPreset GameController::RivalColor(const CarPreset& preset) {
    const int count = static_cast<int>(preset.Colors.size());
    // Leaves before the draw, which needs at least one colour to choose from.
    if (count == 0) return CarColorPreset{false};
    const int drawn = Random::Range(0, count);
    CarColorPreset color = preset.ColorAt(drawn);
    const CarColorPreset player = WorldLoading::SelectedColor();
    // If entry 0 of three colours is drawn and equals the player's, entry 1 is used instead. With
    // a single colour there is nothing to change to, so the rival may match the player.
    if (count > 1 && player.m_Valid && color.m_Color == player.m_Color)
        color = preset.ColorAt(drawn + 1);
    return color;
}

void GameController::ShuffleCars() {
    // The player's grid slot is random.
    int count = static_cast<int>(m_AllCars.size());
    for (int i = 0; i < count; ++i) {
        // Each position is swapped with one drawn from the whole list. A car may move several
        // times or swap with itself, but none is lost or doubled.
        int j = Random::Range(0, count);
        std::swap(m_AllCars[static_cast<size_t>(i)], m_AllCars[static_cast<size_t>(j)]);
    }
}

bool GameController::PlaceCarsOnGrid() {
    // Tested before any car is moved, as the loop below uses one index for both lists. Six cars on
    // five places are refused; four cars leave the fifth place empty.
    if (CarPositions.size() < m_AllCars.size()) {
        Log::Error("CarPositions less loaded cars count: CarPositions: " +
                   std::to_string(CarPositions.size()) +
                   ", Loaded cars: " + std::to_string(m_AllCars.size()));
        return false;
    }
    for (size_t i = 0; i < m_AllCars.size(); ++i) {
        Vehicle* car = m_AllCars[i].Get();
        SceneObject* place = CarPositions[i].Get();
        if (!car || !place) continue;
        car->transform().SetPosition(place->transform().position());
        car->transform().SetRotation(place->transform().rotation());
    }
    return true;
}

void GameController::ChooseDebugPlayerCar() {
    // The first car drives for the player when nobody does.
    if (!m_PlayerCar && !m_AllCars.empty() && m_AllCars.front()) {
        Vehicle* first = m_AllCars.front().Get();
        UserControl* input = first->sceneObject().AttachComponent<UserControl>();
        // A car that already has an AI goes on being driven by it: the input is attached but
        // switched off, so the two do not steer the same car.
        if (first->FindComponent<AiControl>()) input->SetEnabled(false);
        m_PlayerCar.Reset(first);
    }
    if (m_PlayerCar)
        m_PlayerCar->sceneObject().AttachComponent<AudioListener>();
    else
        Log::Error("[Debug Scene] PlayerCar not found ");
}

void GameController::MeasureProgress() {
    for (auto& car : m_AllCars) {
        // A car that brings its own PositioningCar keeps it, so running this again adds no second
        // one.
        if (car && !car->FindComponent<PositioningCar>())
            car->sceneObject().AttachComponent<PositioningCar>();
    }
}

void GameController::InitRaceEntity() {
    auto regime = WorldLoading::RegimeSettingsInForce();
    if (regime && regime->IsDrift()) {
        // The cast is not checked at run time, so a regime that answers true to IsDrift must
        // really be a DriftRegimeSettings.
        RaceEntity = std::make_shared<DriftRaceEntity>(
            *this, std::static_pointer_cast<const DriftRegimeSettings>(regime));
    } else {
        // The bt:: is needed because the static member of the same name hides the class inside
        // this scope.
        RaceEntity = std::make_shared<bt::RaceEntity>(*this);
    }
}

Routine GameController::StartCountdown() {
    // The routine can outlast the controller, so it holds a reference and tests it after each wait
    // before touching a member.
    Ref<GameController> self(this);
    co_await WaitUntil([] { return LoadingScreen::IsLoaded(); });
    if (!self) co_return;
    if (self->CountdownObject) {
        SceneObject* copy = self->world().Instantiate(*self->CountdownObject);
        copy->SetLive(true);
        self->countdown_.Reset(copy);
    }
    // The wait begins once loading is done. With the default times the race starts 3 seconds later
    // and the display is hidden after 4.
    co_await WaitSeconds(self->CountdownTime);
    if (!self) co_return;
    // The signal goes out before the flag is set, so handlers that ask RaceIsStarted while it is
    // being raised still get false.
    self->OnStartRaceAction.Invoke();
    self->m_RaceIsStarted = true;
    co_await WaitSeconds(self->DellayCountdownShowHide);
    if (self && self->countdown_) self->countdown_->SetLive(false);
}

void GameController::Update() {
    // RaceEntity is static and shared by all controllers. Only the registered one advances it, as
    // a second controller would otherwise make the rules run twice a frame.
    if (RaceEntity && Instance.Get() == this) RaceEntity->Update(Time::frameSeconds());
}

void GameController::FixedUpdate() {
    if (!FixedUpdateAction.empty()) FixedUpdateAction.Invoke();
}

}  // namespace bt
