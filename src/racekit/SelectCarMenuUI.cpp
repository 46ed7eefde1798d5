/*
 * Lets the player browse cars, stands a copy of the selected one in the scene and passes the
 * choice on to the race. Browsing by button or by axis ends in SelectCar, which replaces the copy
 * and refreshes the caption, lock state, parameters and colour picker. The two panels trade places
 * through a single routine held in movement_, and a new move stops the one before it. Update acts
 * only while this window is the current one. OnSelect stores the choice in WorldLoading, then runs
 * OnSelectCarAction if one is set or loads the track.
 */
#include "racekit/SelectCarMenuUI.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/input/Input.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/racing/PlayerProfile.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "racekit/CarInSelectMenuShowcase.h"
#include "racekit/CarSetColorUI.h"
#include "ui/PresetLockedContent.h"
#include "ui/WindowsController.h"

namespace bt {

namespace {
// A step covers a fraction of what is left, so the gap shrinks without reaching zero by itself;
// this limit ends the move.
constexpr float kArrived = 0.05f;  // pixels: close enough to snap

// An object that is missing or has no widget rect counts as standing at offset (0, 0).
Vector2 PositionOf(SceneObject* o) {
    const WidgetRect* r = o ? o->widgetRect() : nullptr;
    return r ? r->anchorOffset : Vector2(0, 0);
}

// One step toward the target; true once there (and snapped).
bool Approach(SceneObject* o, Vector2 target, float fraction, bool horizontalOnly) {
    WidgetRect* r = o ? o->widgetRect() : nullptr;
    // Nothing to move counts as arrived; otherwise one unset panel would keep MovePanels looping
    // forever.
    if (!r) return true;
    // With a speed of 10 and a frame of 0.02 s the fraction is 0.2, so a gap of 600 pixels becomes
    // 480, then 384: fast at first, then slowing.
    r->anchorOffset += (target - r->anchorOffset) * fraction;
    // Both axes move, but arrival is judged on one: x for the button highlight, y for the panels.
    const float gap = horizontalOnly ? std::abs(target.x - r->anchorOffset.x)
                                     : std::abs(target.y - r->anchorOffset.y);
    if (gap > kArrived) return false;
    r->anchorOffset = target;
    return true;
}
}  // namespace

std::vector<std::shared_ptr<const CarPreset>> SelectCarMenuUI::AvailableCars() {
    return WorldLoading::AvailableCars();
}

// Matches by pointer, not by name. The result is -1 when no car is selected or when the selected
// one is not in the present list; NextCar, PrevCar and Open all handle that value.
int SelectCarMenuUI::CurrentCarIndex() const {
    if (!SelectedCar) return -1;
    auto cars = AvailableCars();
    for (size_t i = 0; i < cars.size(); ++i) {
        if (cars[i] == SelectedCar) return static_cast<int>(i);
    }
    return -1;
}

void SelectCarMenuUI::Awake() {
    Ref<SelectCarMenuUI> self(this);
    // A browse button gives the focus back once clicked: Enter belongs to the select button,
    // and a focused arrow would take it and browse on instead.
    if (Button* next = SetNextCarButton.Get())
        KeepConnection(next->AddListener([self] {
            if (!self) return;
            self->NextCar();
            self->DropBrowseFocus();
        }));
    if (Button* prev = SetPrevCarButton.Get())
        KeepConnection(prev->AddListener([self] {
            if (!self) return;
            self->PrevCar();
            self->DropBrowseFocus();
        }));
    auto cars = AvailableCars();
    // With an empty list SelectedCar stays null, and OnSelect then does nothing.
    if (!cars.empty()) SelectCar(cars.front());
    if (Button* b = SelectParamsPanelButton.Get())
        KeepConnection(b->AddListener([self] {
            if (self) self->OnSelectParamsPanel();
        }));
    if (Button* b = SelectColorPanelButton.Get())
        KeepConnection(b->AddListener([self] {
            if (self) self->OnSelectColorPanel();
        }));
    WindowWithShopLogic::Awake();
}

void SelectCarMenuUI::DropBrowseFocus() {
    EventSystem& events = EventSystem::Current();
    SceneObject* focused = events.CurrentSelected();
    if (!focused) return;
    // Only focus resting on one of the two browse buttons is dropped; focus on another object is
    // left alone.
    for (const Ref<Button>& b : {SetNextCarButton, SetPrevCarButton}) {
        if (b && &b->sceneObject() == focused) events.SetSelected(nullptr);
    }
}

void SelectCarMenuUI::Start() {
    StartRoutine(FirstFrame());
}

Routine SelectCarMenuUI::FirstFrame() {
    // The parameter panel becomes the active one a frame after Start, through the same call its
    // button makes.
    co_await NextFrame();
    OnSelectParamsPanel();
}

void SelectCarMenuUI::SelectCar(std::shared_ptr<const CarPreset> car) {
    if (!car) return;
    // The previous copy goes first, so two showcase cars never stand on the same spot. The
    // reference is reset as well, because no new copy may follow if neither template is found.
    if (SceneObject* old = CarInScene.Get()) world().Destroy(old);
    CarInScene.Reset();
    if (Text* caption = CarCaptionText.Get()) caption->SetText(car->CarCaption);
    SelectedCar = car;
    RefreshButtonState(PresetLockedContent::ForCar(*car));

    // The menu scene holds a showcase template per car; a car without one shows its race
    // template.
    SceneObject* original = world().FindByPath(car->CarTemplate + "_Showcase");
    if (!original) original = world().FindByPath(car->CarTemplate);
    CarInSelectMenuShowcase* showcase = nullptr;
    if (original) {
        SceneObject* spot = CarPosition.Get();
        // Without a CarPosition object the copy is placed at the origin.
        const Vector3 position = spot ? spot->transform().position() : Vector3(0, 0, 0);
        const Quaternion rotation = spot ? spot->transform().rotation() : Quaternion(1, 0, 0, 0);
        SceneObject* copy = world().Instantiate(*original, position, rotation);
        if (copy) {
            // The copy is switched on explicitly, whatever state its template is kept in.
            copy->SetLive(true);
            CarInScene = copy;
            showcase = copy->FindComponentInChildren<CarInSelectMenuShowcase>(true);
        }
    }
    ShowParams(*car);
    // This has to follow the instantiation, since the picker is given the new copy's showcase
    // component. That pointer is null when there is no copy or the copy has no such component.
    if (CarSetColorUI* colours = CarSetColorPanel.Get()) colours->SelectCar(car, showcase);

    // A single colour leaves nothing to pick, so the colour button is hidden and the parameter
    // panel is brought back in case the colour panel was showing. An empty colour list does not
    // count as one colour and keeps the button.
    const bool oneColour = car->Colors.size() == 1;
    if (Button* b = SelectColorPanelButton.Get()) b->sceneObject().SetLive(!oneColour);
    if (oneColour) OnSelectParamsPanel();
}

void SelectCarMenuUI::ShowParams(const CarPreset& car) {
    Text* text = CarParamsText.Get();
    if (!text) return;
    // Any lock type other than Free and ByMoney is shown as a track to win. A car "Coupe" with 3
    // colours and a price of 500 gives the lines "Coupe", "Colours: 3" and "$500".
    std::string lock = car.Lock == LockType::Free      ? "Free"
                       : car.Lock == LockType::ByMoney ? fmt::format("${}", car.Price)
                                                       : "Win " + car.UnlockTrack;
    text->SetText(fmt::format("{}\nColours: {}\n{}", car.CarCaption, car.Colors.size(), lock));
}

void SelectCarMenuUI::NextCar() {
    auto cars = AvailableCars();
    if (cars.empty()) return;
    const int n = static_cast<int>(cars.size());
    // With 4 cars, index 3 gives 4 % 4 = 0 and wraps to the first. An index of -1 also gives 0, so
    // a selection that is not in the list moves on to the first car.
    SelectCar(cars[static_cast<size_t>(((CurrentCarIndex() + 1) % n + n) % n)]);
}

void SelectCarMenuUI::PrevCar() {
    auto cars = AvailableCars();
    if (cars.empty()) return;
    const int n = static_cast<int>(cars.size());
    // The -1 case is handled apart: subtracting from it would give -2, which with 4 cars wraps to
    // 2 and skips the last car.
    const int index = CurrentCarIndex() < 0 ? n - 1 : CurrentCarIndex() - 1;
    // The remainder of a negative number is negative in C++, hence the added n: from the first of
    // 4 cars, -1 % 4 + 4 = 3.
    SelectCar(cars[static_cast<size_t>((index % n + n) % n)]);
}

void SelectCarMenuUI::OnSelectParamsPanel() {
    // The active panel's button is disabled and the other enabled, so the player can only ask for
    // the panel that is not showing.
    if (Button* b = SelectParamsPanelButton.Get()) b->SetInteractable(false);
    if (Button* b = SelectColorPanelButton.Get()) b->SetInteractable(true);
    CarSetColorUI* colours = CarSetColorPanel.Get();
    StartPanelMovement(CarParammsPanel.Get(), colours ? &colours->sceneObject() : nullptr,
                       SelectParamsPanelButton);
}

void SelectCarMenuUI::OnSelectColorPanel() {
    if (Button* b = SelectColorPanelButton.Get()) b->SetInteractable(false);
    if (Button* b = SelectParamsPanelButton.Get()) b->SetInteractable(true);
    CarSetColorUI* colours = CarSetColorPanel.Get();
    StartPanelMovement(colours ? &colours->sceneObject() : nullptr, CarParammsPanel.Get(),
                       SelectColorPanelButton);
}

void SelectCarMenuUI::StartPanelMovement(SceneObject* shown, SceneObject* hidden,
                                         const Ref<Button>& highlighted) {
    // Two running routines would pull the same panels toward opposite places.
    if (movement_) StopRoutine(movement_);
    movement_ = {};
    // While this object is not live in the tree no routine is started, and the panels stay where
    // they are.
    if (!sceneObject().liveInTree()) return;
    // The highlight heads for the chosen button. Without a button its target is its own present
    // position, so it counts as arrived at once.
    const Vector2 target = highlighted ? PositionOf(&highlighted->sceneObject())
                                       : PositionOf(SelectedButtonBackground.Get());
    movement_ = StartRoutine(MovePanels(shown, hidden, target));
}

Routine SelectCarMenuUI::MovePanels(Ref<SceneObject> shown, Ref<SceneObject> hidden,
                                    Vector2 highlightTarget) {
    for (;;) {
        co_await NextFrame();
        // Capped at 1 so that a long frame lands on the target instead of passing it: at speed 10,
        // any frame of 0.1 s or more finishes the move.
        const float fraction = std::min(1.0f, Time::frameSeconds() * MovePanelsSpeed);
        // The three results are stored before they are combined; calling Approach inside the &&
        // chain would hold back the later objects until the earlier ones had arrived.
        const bool a = Approach(shown.Get(), PositionOf(ShownPanelPos.Get()), fraction, false);
        const bool b = Approach(hidden.Get(), PositionOf(HiddenPanelPos.Get()), fraction, false);
        const bool c = Approach(SelectedButtonBackground.Get(), highlightTarget, fraction, true);
        if (a && b && c) break;
    }
    // PanelsMoving reads this handle, so it is cleared once everything has arrived.
    movement_ = {};
}

void SelectCarMenuUI::Update() {
    WindowsController* windows = WindowsController::Instance();
    if (!windows || windows->Current() != this) return;
    const float horizontal = Input::AxisValueRaw("Horizontal");
    // One press browses one car: axis values 0, 1, 1, 0, 1 on successive frames give two steps,
    // and the axis must return to zero in between.
    if (horizontal != 0 && !HorizontalIsPressed) {
        if (horizontal > 0)
            NextCar();
        else
            PrevCar();
    }
    HorizontalIsPressed = horizontal != 0;
    const bool submit = Input::GetButton("Submit");
    if (submit && !SubmitIsPressed) {
        // The key goes through the button's own click, so it does nothing while the button is not
        // interactable.
        if (Button* select = SelectButton.Get(); select && select->IsInteractable())
            select->Click();
    }
    SubmitIsPressed = submit;
}

void SelectCarMenuUI::OnSelect() {
    auto car = SelectedCar;
    if (!car) return;
    auto regime = WorldLoading::RegimeSettingsInForce();
    // Only the car and its saved colour are new here; track, regime and AI count are written back
    // as they stand. This happens before the action below, which can therefore rely on the stored
    // parameters.
    WorldLoading::SetLoadingParams(car, car->ColorAt(PlayerProfile::GetCarColorIndex(car->CarName)),
                                   WorldLoading::Track(), regime, WorldLoading::AIsCount());
    if (OnSelectCarAction) {
        OnSelectCarAction(car);
        return;
    }
    LoadingScreen::LoadTrack(WorldLoading::Track().SceneName,
                             regime ? regime->RegimeSceneName() : std::string());
}

void SelectCarMenuUI::Open() {
    // A submit key still held from the previous window is treated as already seen and must be
    // released before it selects a car.
    SubmitIsPressed = true;
    // Clears the action of an earlier visit, so a caller that wants its own must set it after
    // Open.
    OnSelectCarAction = nullptr;
    // The track chosen since the last visit may race in another regime.
    auto cars = AvailableCars();
    // A car that is still in the list stays selected; otherwise the first one replaces it.
    if (!cars.empty() && CurrentCarIndex() < 0) SelectCar(cars.front());
    SwitchCamera(true);
    WindowWithShopLogic::Open();
}

void SelectCarMenuUI::Close() {
    SwitchCamera(false);
    WindowWithShopLogic::Close();
}

void SelectCarMenuUI::OnDisable() {
    StopAllRoutines();
    // A stopped routine never reaches its own reset, and PanelsMoving would go on reporting a
    // move.
    movement_ = {};
    WindowWithShopLogic::OnDisable();
}

void SelectCarMenuUI::SwitchCamera(bool carSelection) {
    if (SceneObject* view = CarSelectCameraView.Get()) view->SetLive(carSelection);
    if (SceneObject* view = MenuCameraView.Get()) view->SetLive(!carSelection);
}

namespace {
// The constant exists for its initialiser, which registers the type during static initialisation.
// The strings are the names the registry knows, so the spelling of each one matters to whatever
// looks it up.
[[maybe_unused]] const bool kRegistered = [] {
    Reflect<SelectCarMenuUI> r("SelectCarMenuUI");
    WindowWithShopLogic::AddFields(r)
        .Field("SetNextCarButton", &SelectCarMenuUI::SetNextCarButton)
        .Field("SetPrevCarButton", &SelectCarMenuUI::SetPrevCarButton)
        .Field("CarCaptionText", &SelectCarMenuUI::CarCaptionText)
        .Field("CarPosition", &SelectCarMenuUI::CarPosition)
        .Field("CarParammsPanel", &SelectCarMenuUI::CarParammsPanel)
        .Field("CarParamsText", &SelectCarMenuUI::CarParamsText)
        .Field("CarSetColorPanel", &SelectCarMenuUI::CarSetColorPanel)
        .Field("SelectParamsPanelButton", &SelectCarMenuUI::SelectParamsPanelButton)
        .Field("SelectColorPanelButton", &SelectCarMenuUI::SelectColorPanelButton)
        .Field("SelectedButtonBackground", &SelectCarMenuUI::SelectedButtonBackground)
        .Field("ShownPanelPos", &SelectCarMenuUI::ShownPanelPos)
        .Field("HiddenPanelPos", &SelectCarMenuUI::HiddenPanelPos)
        .Field("MovePanelsSpeed", &SelectCarMenuUI::MovePanelsSpeed)
        .Field("MenuCameraView", &SelectCarMenuUI::MenuCameraView)
        .Field("CarSelectCameraView", &SelectCarMenuUI::CarSelectCameraView)
        .Field("CarInScene", &SelectCarMenuUI::CarInScene)
        .Field("SubmitIsPressed", &SelectCarMenuUI::SubmitIsPressed)
        .Field("HorizontalIsPressed", &SelectCarMenuUI::HorizontalIsPressed)
        .Method("NextCar", &SelectCarMenuUI::NextCar)
        .Method("PrevCar", &SelectCarMenuUI::PrevCar)
        .Method("OnSelectParamsPanel", &SelectCarMenuUI::OnSelectParamsPanel)
        .Method("OnSelectColorPanel", &SelectCarMenuUI::OnSelectColorPanel)
        .Property("SelectedCarName", &SelectCarMenuUI::SelectedCarName)
        .Property("CurrentCarIndex", &SelectCarMenuUI::CurrentCarIndex)
        .Property("PanelsMoving", &SelectCarMenuUI::PanelsMoving);
    return r.Register();
}();
}  // namespace

}  // namespace bt
