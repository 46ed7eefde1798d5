#pragma once
// Turns SDL's events into the world's input queue, the same state the console writes
// headless: the mouse (or the first finger, which SDL reports as the mouse) is the primary
// pointer on the logical screen, keys and typed text, the first game controller's buttons and
// left stick. F11 and Alt+Enter toggle full screen and never reach the game.

#include <SDL2/SDL.h>

#include <functional>
#include <optional>

#include "platform/input/KeyCode.h"
#include "platform/runtime/Math.h"

namespace bt {

class GameWindow;
class InputState;

class SdlInput {
  public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // The host's own controls (overlays) see the pointer first: a press they take is theirs
    // until it is released, and the game never sees it.
    enum class PointerPhase { Down, Move, Up };
    using PointerFilter = std::function<bool(Vector2 logical, PointerPhase phase)>;
    void SetPointerFilter(PointerFilter filter) { filter_ = std::move(filter); }

    // Opens the first game controller and listens for more. Apart from the constructor: the
    // controllers' scan costs a start milliseconds that its first frame need not wait for.
    void StartControllers();

    // Feeds one event; returns true when it was input (used or dropped here).
    bool Handle(const SDL_Event& event, GameWindow& window, InputState& input);
    void ReleaseAll(InputState& input);  // focus lost: a held pointer is cancelled

    [[nodiscard]] static std::optional<KeyCode> MapKey(SDL_Keycode key);
    [[nodiscard]] static int MapControllerButton(int sdlButton);  // -1 when unmapped

  private:
    void OpenController(int deviceIndex);

    PointerFilter filter_;
    SDL_GameController* controller_ = nullptr;
    bool pointerHeld_ = false;
    bool pointerTaken_ = false;  // the held press belongs to the host's overlay
    bool swallowReturn_ = false;
};

}  // namespace bt
