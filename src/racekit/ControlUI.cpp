/*
 * Turns the pads under a panel into one steering and one throttle value per frame, and keeps the
 * panel live only while its control scheme is chosen. Awake applies the current scheme and listens
 * for later changes, Start gathers the pads, and Update sums the ones being held.
 */
#include "racekit/ControlUI.h"

#include <algorithm>

#include "platform/input/InputState.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "racekit/DrivePad.h"
#include "racekit/GameController.h"

namespace bt {

[[maybe_unused]] const bool kControlUIRegistered =
    Reflect<ControlUI>("ControlUI")
        .Field("ShowControlType", &ControlUI::ShowControlType)
        .Field("ShowOnlyOnMobile", &ControlUI::ShowOnlyOnMobile)
        .Field("horizontal", &ControlUI::horizontal)
        .Field("vertical", &ControlUI::vertical)
        .Method("SetHorizontal", &ControlUI::SetHorizontal)
        .Method("SetVertical", &ControlUI::SetVertical)
        .Method("SetHandBrake", &ControlUI::SetHandBrake)
        .Register();

Vehicle* ControlUI::ControlledCar() {
    return GameController::PlayerCar();
}

void ControlUI::Awake() {
    Ref<ControlUI> self(this);
    // The handler tests its reference before use, so a scheme change that arrives after the panel
    // is gone does nothing.
    controlTypeChanged_ = GameOptions::OnControlTypeChanged().Connect([self](ControlType t) {
        if (self) self->ApplyControlType(t);
    });
    ApplyControlType(GameOptions::CurrentControlType());
}

void ControlUI::ApplyControlType(ControlType type) {
    bool mine = type == ShowControlType;
    sceneObject().SetLive(mine);
    if (mine) OnScreenControl::SetCurrent(this);
}

void ControlUI::OnEnable() {
    // Checked at each enable rather than once, since ApplyControlType can switch the panel on
    // again later.
    if (ShowOnlyOnMobile && !Application::IsMobilePlatform()) sceneObject().SetLive(false);
}

}  // namespace bt

namespace bt {

void ControlUI::Start() {
    for (DrivePad* pad : sceneObject().FindComponentsInChildren<DrivePad>(true)) {
        pads_.emplace_back(pad);
    }
}

void ControlUI::Update() {
    world().Service<InputState>().HeldPoints(held_);
    float h = 0, v = 0;
    bool anyPad = false;
    for (const Ref<DrivePad>& ref : pads_) {
        DrivePad* pad = ref.Get();
        if (!pad || !pad->sceneObject().liveInTree()) continue;  // a hidden pad holds nothing
        anyPad = true;
        if (!pad->Hold(held_)) continue;
        h += pad->horizontal;
        v += pad->vertical;
    }
    if (!anyPad) return;  // a panel of plain buttons sets its axes itself
    // Two held pads of 1 add up to 2 and are cut to 1, while -1 and 1 held together cancel to 0.
    // With no pad held, both axes fall back to 0.
    horizontal = std::clamp(h, -1.0f, 1.0f);
    vertical = std::clamp(v, -1.0f, 1.0f);
}

// A hidden panel holds nothing down.
void ControlUI::OnDisable() {
    horizontal = vertical = 0;
    handBrake = false;
}

}  // namespace bt
