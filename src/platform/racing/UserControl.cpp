/*
 * Decides on each fixed step who drives the car. With the autopilot on, the AI drives alone and
 * the player's input is not read; otherwise keys, controller and on-screen control are summed and
 * handed to the car, after the coach, if switched on, has given its advice. The two switches and
 * the last advice are static, so every UserControl in the process shares them.
 */
#include "platform/racing/UserControl.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/racing/OnScreenControl.h"
#include "platform/racing/Vehicle.h"
#include "platform/racing/WorldLoading.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

[[maybe_unused]] const bool kUserControlRegistered = Reflect<UserControl>("UserControl").Register();

namespace {
bool& AutopilotFlag() {
    static bool on = false;
    return on;
}
bool& CoachingFlag() {
    static bool on = false;
    return on;
}
UserControl::Advice& LastAdvice() {
    static UserControl::Advice advice;
    return advice;
}
}  // namespace

bool UserControl::Autopilot() {
    return AutopilotFlag();
}
void UserControl::SetAutopilot(bool on) {
    AutopilotFlag() = on;
}
UserControl::Advice UserControl::CoachAdvice() {
    return LastAdvice();
}
void UserControl::SetCoaching(bool on) {
    // A change of state drops the old advice; setting the same state again keeps it.
    if (on != CoachingFlag()) LastAdvice() = {};
    CoachingFlag() = on;
}

// The sources add up before the clamp: left and right together cancel out, and an axis at 0.4 with
// the right key gives 1.4, cut to 1.
float UserControl::ReadHorizontal() {
    float h = Input::AxisValue("Horizontal");
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) h -= 1;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) h += 1;
    if (OnScreenControl* c = OnScreenControl::Current(); c && c->isRunning()) h += c->horizontal;
    return std::clamp(h, -1.0f, 1.0f);
}

float UserControl::ReadVertical() {
    float v = Input::AxisValue("Vertical");
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W) || Input::GetJoystickButton(0))
        v += 1;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S) ||
        Input::GetJoystickButton(1))
        v -= 1;
    if (OnScreenControl* c = OnScreenControl::Current(); c && c->isRunning()) v += c->vertical;
    return std::clamp(v, -1.0f, 1.0f);
}

bool UserControl::ReadHandBrake() {
    OnScreenControl* c = OnScreenControl::Current();
    return Input::GetKey(KeyCode::Space) || Input::GetJoystickButton(3) ||
           (c && c->isRunning() && c->handBrake);
}

void UserControl::Start() {
    if (auto regime = WorldLoading::RegimeSettingsInForce()) {
        autopilot_.Configure(regime->GetAiConfig());
        coach_.Configure(regime->GetAiConfig());
    }
    // Set outside the regime check, so it holds without a regime too, and for the coach alone, as
    // the player is the one driving then.
    coach_.mayReset = false;
}

void UserControl::FixedUpdate() {
    Vehicle* car = car_.Of(sceneObject());
    if (!car) return;
    if (Autopilot()) {
        autopilot_.Drive(*car, Time::stepSeconds());
        return;
    }
    if (CoachingFlag()) {
        // The coach's choice goes through the car's input and is read back as advice. The player's
        // SetInput must follow, or the car would obey the coach.
        coach_.Drive(*car, Time::stepSeconds());
        LastAdvice() = {car->InputHorizontal(), car->InputVertical()};
    }
    car->SetInput(ReadHorizontal(), ReadVertical(), ReadHandBrake());
}

}  // namespace bt
