/*
 * Sorts each SDL event by its type in Handle, which queues it on InputState, hands it to the
 * pointer filter or drops it. Flags carry state from one event to the next: whether the left
 * button is held, whether the filter took that press, and whether Return is still being swallowed
 * after a full screen toggle. MapKey and MapControllerButton are stateless lookups. OpenController
 * keeps at most one controller open at a time.
 */
#include "render/SdlInput.h"

#include <cmath>

#include "platform/input/InputState.h"
#include "render/GameWindow.h"

namespace bt {

namespace {
constexpr float kStickDeadZone = 0.2f;
}

// A second call returns at once, since the subsystem is already running. The loop tries each
// device until one opens; those that are no game controller or fail to open leave controller_
// null, so the search goes on.
void SdlInput::StartControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) OpenController(i);
    }
}

SdlInput::~SdlInput() {
    // The controller is closed before the subsystem it belongs to is shut down.
    if (controller_) SDL_GameControllerClose(controller_);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index, as the scan and SDL's added event give, not the instance id that the
// removed event carries. While one controller is open others are turned away, also when SDL
// announces the same device again.
void SdlInput::OpenController(int deviceIndex) {
    if (controller_ || !SDL_IsGameController(deviceIndex)) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
}

// Letters, digits and function keys are mapped by their distance from the first of the range, so
// KeyCode must list them in SDL's order without gaps: SDLK_c is 2 past SDLK_a and becomes
// KeyCode::A + 2.
std::optional<KeyCode> SdlInput::MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // a phone's back key
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return std::nullopt;
    }
}

// A table is needed because SDL numbers the buttons differently; its back button is 4, which here
// means the left shoulder. The d-pad and guide buttons fall to the default.
int SdlInput::MapControllerButton(int sdlButton) {
    // The usual desktop numbering of a pad: A B X Y, shoulders, back, start, stick presses.
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 6;
        case SDL_CONTROLLER_BUTTON_START:
            return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return 9;
        default:
            return -1;
    }
}

bool SdlInput::Handle(const SDL_Event& event, GameWindow& window, InputState& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The last argument is false only for a fresh press, the one case dropped for lying
            // off the logical screen. The release branch reads the point untested, so ToLogical
            // must give one whenever that argument is true.
            auto at = window.ToLogical(static_cast<float>(event.button.x),
                                       static_cast<float>(event.button.y), !down || pointerHeld_);
            if (down && !at) return true;  // a press in the black bars
            if (down) {
                // With no filter set this is false and the press goes to the game.
                pointerTaken_ = filter_ && filter_(*at, PointerPhase::Down);
                pointerHeld_ = true;
                if (!pointerTaken_) input.QueuePointer(true, *at);
            } else if (pointerHeld_) {
                // A press in the black bars never set pointerHeld_, so its release does not get
                // here and is dropped as well.
                pointerHeld_ = false;
                if (pointerTaken_) {
                    if (filter_) filter_(*at, PointerPhase::Up);
                    pointerTaken_ = false;
                } else {
                    input.QueuePointer(false, *at);
                }
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            auto at = window.ToLogical(static_cast<float>(event.motion.x),
                                       static_cast<float>(event.motion.y), true);
            if (!at) return true;
            // The filter sees moves only while it owns the press; all others, with or without a
            // button held, go to the game.
            if (pointerTaken_) {
                if (filter_) filter_(*at, PointerPhase::Move);
            } else {
                input.QueuePointerMove(*at);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = event.type == SDL_KEYDOWN;
            SDL_Keycode key = event.key.keysym.sym;
            bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            // Once Alt+Enter has toggled, Return stays swallowed until it is released. If Alt is
            // let go first, the repeats and the release of Return no longer carry Alt, and without
            // the flag they would reach the code below.
            if (key == SDLK_F11 || (key == SDLK_RETURN && alt) ||
                (key == SDLK_RETURN && swallowReturn_)) {
                if (down && !event.key.repeat && (key == SDLK_F11 || !swallowReturn_)) {
                    window.ToggleFullscreen();
                    if (key == SDLK_RETURN) swallowReturn_ = true;
                }
                if (!down && key == SDLK_RETURN) swallowReturn_ = false;
                return true;
            }
            if (event.key.repeat) {
                // Held keys repeat only as text editing.
                if (down && key == SDLK_BACKSPACE) input.QueueText("\b");
                return true;
            }
            auto code = MapKey(key);
            if (code) input.QueueKey(*code, down);
            // SDL sends no text event for Backspace or Return, so their characters are queued
            // here, after the key itself.
            if (down && key == SDLK_BACKSPACE) input.QueueText("\b");
            if (down && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) input.QueueText("\n");
            return true;
        }
        case SDL_TEXTINPUT:
            input.QueueText(event.text.text);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // The removed event names an instance id, so it is compared with the open controller's
            // own; losing another device changes nothing.
            if (controller_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) ==
                                   event.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int index = MapControllerButton(event.cbutton.button);
            if (index >= 0)
                input.QueueJoystickButton(index, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Scales the raw value to about -1 to 1: 6000 gives 0.18 and is zeroed by the dead
            // zone, 7000 gives 0.21 and passes unscaled.
            float v = static_cast<float>(event.caxis.value) / 32767.0f;
            if (std::abs(v) < kStickDeadZone) v = 0;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) input.SetAxis("Horizontal", v);
            // SDL's stick axis grows downwards, so it is negated to make up positive.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) input.SetAxis("Vertical", -v);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;  // the first finger arrives as the mouse too
        default:
            return false;
    }
}

// A press the filter took was never queued, so there is nothing to cancel for it in the game. With
// both flags cleared, a release that arrives later is ignored.
void SdlInput::ReleaseAll(InputState& input) {
    if (pointerHeld_ && !pointerTaken_) input.QueuePointerCancel();
    pointerHeld_ = false;
    pointerTaken_ = false;
}

}  // namespace bt
