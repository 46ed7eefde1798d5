#pragma once
// The car selection: browse the cars of the regime in force (buttons, or left and right),
// see one on the turntable with its parameters or its colour picker, and select it (or buy
// it first). Selecting loads the chosen track with its regime scene.
//
// The menu camera has no kit component yet: the car-selection view is an object switched on
// while this window is open (CarSelectCameraView), the menu view one switched off.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/racing/CarPreset.h"
#include "platform/runtime/Ref.h"
#include "ui/WindowWithShopLogic.h"

namespace bt {

class Button;
class CarSetColorUI;
class Text;

class SelectCarMenuUI : public WindowWithShopLogic {
  public:
    // --- scene-file fields
    Ref<Button> SetNextCarButton;
    Ref<Button> SetPrevCarButton;
    Ref<Text> CarCaptionText;
    Ref<SceneObject> CarPosition;      // where the showcase car stands
    Ref<SceneObject> CarParammsPanel;  // the parameter panel
    Ref<Text> CarParamsText;           // its lines
    Ref<CarSetColorUI> CarSetColorPanel;
    Ref<Button> SelectParamsPanelButton;
    Ref<Button> SelectColorPanelButton;
    Ref<SceneObject> SelectedButtonBackground;  // highlight behind the active panel button
    Ref<SceneObject> ShownPanelPos;             // where the shown panel goes
    Ref<SceneObject> HiddenPanelPos;            // where the hidden one goes
    float MovePanelsSpeed = 10;                 // fraction of the way per second
    Ref<SceneObject> MenuCameraView;
    Ref<SceneObject> CarSelectCameraView;

    // --- state
    std::shared_ptr<const CarPreset> SelectedCar;
    Ref<SceneObject> CarInScene;  // the showcase car
    bool SubmitIsPressed = true;  // edge detection: held input does nothing until released
    bool HorizontalIsPressed = true;
    std::function<void(std::shared_ptr<const CarPreset>)> OnSelectCarAction;  // replaces the load

    // --- browsing
    [[nodiscard]] static std::vector<std::shared_ptr<const CarPreset>> AvailableCars();
    [[nodiscard]] int CurrentCarIndex() const;
    void SelectCar(std::shared_ptr<const CarPreset> car);
    void NextCar();
    void PrevCar();
    [[nodiscard]] std::string SelectedCarName() const {
        return SelectedCar ? SelectedCar->CarName : "";
    }

    // --- panels
    void OnSelectParamsPanel();
    void OnSelectColorPanel();
    [[nodiscard]] bool PanelsMoving() const noexcept { return static_cast<bool>(movement_); }

    // --- window
    void OnSelect() override;
    void Open() override;
    void Close() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void SwitchCamera(bool carSelection);
    void DropBrowseFocus();
    void StartPanelMovement(SceneObject* shown, SceneObject* hidden,
                            const Ref<Button>& highlighted);
    Routine MovePanels(Ref<SceneObject> shown, Ref<SceneObject> hidden, Vector2 highlightTarget);
    Routine FirstFrame();
    void ShowParams(const CarPreset& car);

    RoutineHandle movement_;
};

}  // namespace bt
