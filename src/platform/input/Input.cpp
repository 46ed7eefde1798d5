/*
 * Forwards each static query to the InputState service of the current world, so game code can ask
 * without holding a world. Nothing is stored here: the service is looked up on every call, which
 * makes the answers follow a change of current world, and SetAxis and SetButton write to the same
 * service that the queries read.
 */
#include "platform/input/Input.h"

#include "platform/runtime/World.h"

namespace bt {

InputState& Input::State() {
    return World::Current().Service<InputState>();
}

bool Input::PointerWentDown(int button) {
    // One pointer only: a button number other than 0 reads false without asking the state.
    return button == 0 && State().PointerDown();
}
bool Input::PointerIsDown(int button) {
    return button == 0 && State().PointerHeld();
}
bool Input::PointerWentUp(int button) {
    return button == 0 && State().PointerUp();
}
Vector3 Input::mousePosition() {
    Vector2 p = State().PointerPosition();
    return {p.x, p.y, 0};
}

int Input::touchCount() {
    return static_cast<int>(State().Touches().size());
}
Touch Input::GetTouch(int index) {
    const auto& touches = State().Touches();
    // A negative or too large index gives a default Touch instead of reading outside the list.
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) {
    return State().KeyDown(key);
}
bool Input::GetKey(KeyCode key) {
    return State().KeyHeld(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State().KeyUp(key);
}
bool Input::anyKeyDown() {
    return State().AnyKeyDown();
}
bool Input::anyKey() {
    return State().AnyKeyHeld();
}
const std::string& Input::inputString() {
    return State().InputString();
}

bool Input::GetJoystickButtonDown(int index) {
    return State().JoystickButtonDown(index);
}
bool Input::GetJoystickButton(int index) {
    return State().JoystickButtonHeld(index);
}
bool Input::GetJoystickButtonUp(int index) {
    return State().JoystickButtonUp(index);
}

float Input::AxisValue(std::string_view name) {
    return State().Axis(name);
}
float Input::AxisValueRaw(std::string_view name) {
    // The same call as in AxisValue, so the two give equal values for a name.
    return State().Axis(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return State().ButtonDown(name);
}
bool Input::GetButton(std::string_view name) {
    return State().ButtonHeld(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return State().ButtonUp(name);
}
void Input::SetAxis(const std::string& name, float value) {
    State().SetAxis(name, value);
}
void Input::SetButton(const std::string& name, bool down) {
    State().SetButton(name, down);
}

}  // namespace bt
