#pragma once
// The input of one world: what the host, the console or a test queued, turned into this frame's
// state at the start of each Step. Gameplay reads it through the static facade Input.
//
// Queued events apply in order at the start of the next Step, with one rule that keeps taps:
// a control (the pointer, a key, a controller button, a virtual button) changes state at most
// once per frame. A press and a release queued for the same frame give a press this frame and
// the release (with every event queued after it) the next frame.
//
// The primary pointer also acts as touch 0: Began on its press frame, Moved or Stationary while
// held, Ended (or Canceled) on its release frame.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/runtime/Math.h"

namespace bt {

class World;

class InputState {
  public:
    static constexpr int kJoystickButtons = 20;

    explicit InputState(World& world);
    InputState(const InputState&) = delete;
    InputState& operator=(const InputState&) = delete;

    // --- writers (host, console, tests): applied at the start of the next Step
    void QueuePointer(bool down, Vector2 position);
    void QueuePointerMove(Vector2 position);
    void QueuePointerCancel();  // a held pointer ends as Canceled (focus lost)
    void QueueKey(KeyCode key, bool down);
    void QueueText(std::string text);  // typed characters, UTF-8
    void QueueJoystickButton(int index, bool down);
    void SetButton(const std::string& name, bool down);  // virtual button, queued like a key
    void SetAxis(const std::string& name, float value);  // virtual axis, takes effect at once
    [[nodiscard]] bool HasQueuedEvents() const noexcept { return !queue_.empty(); }
    // Fingers beside the pointer (a second thumb on a phone), held or lifted at once: what
    // on-screen pads read, never a press of the pointer. nullopt lifts the finger.
    void SetFinger(int fingerId, std::optional<Vector2> position);

    // While the gate says so (a full-screen advert shows), the pointer belongs to something
    // above the game: its events are dropped and a held pointer ends as cancelled.
    void SetPointerGate(std::function<bool()> captured) { pointerGate_ = std::move(captured); }
    [[nodiscard]] bool PointerCaptured() const { return pointerGate_ && pointerGate_(); }

    // --- pointer
    [[nodiscard]] bool PointerDown() const noexcept { return pointerDown_; }  // this frame
    [[nodiscard]] bool PointerHeld() const noexcept { return pointerHeld_; }
    [[nodiscard]] bool PointerUp() const noexcept { return pointerUp_; }              // this frame
    [[nodiscard]] bool PointerCanceled() const noexcept { return pointerCanceled_; }  // with Up
    [[nodiscard]] Vector2 PointerPosition() const noexcept { return pointerPosition_; }
    [[nodiscard]] const std::vector<Touch>& Touches() const noexcept { return touches_; }
    // Every point held down now, into INTO (cleared first; kept by the caller, so a frame
    // allocates nothing): the pointer (unless captured) and the other fingers.
    void HeldPoints(std::vector<Vector2>& into) const;

    // --- keys and text
    [[nodiscard]] bool KeyDown(KeyCode key) const noexcept;
    [[nodiscard]] bool KeyHeld(KeyCode key) const noexcept;
    [[nodiscard]] bool KeyUp(KeyCode key) const noexcept;
    [[nodiscard]] bool AnyKeyDown() const noexcept;  // a key, the pointer or a controller button
    [[nodiscard]] bool AnyKeyHeld() const noexcept;
    [[nodiscard]] const std::string& InputString() const noexcept { return text_; }

    // --- game controller (the first one)
    [[nodiscard]] bool JoystickButtonDown(int index) const noexcept;
    [[nodiscard]] bool JoystickButtonHeld(int index) const noexcept;
    [[nodiscard]] bool JoystickButtonUp(int index) const noexcept;

    // --- virtual axes and buttons. "Horizontal"/"Vertical" also read the arrow and WASD keys,
    //     "Submit" Return, keypad Enter and controller button 0, "Cancel" Escape and button 1;
    //     the stronger of the virtual value and the keys wins.
    [[nodiscard]] float Axis(std::string_view name) const;
    [[nodiscard]] bool ButtonDown(std::string_view name) const;
    [[nodiscard]] bool ButtonHeld(std::string_view name) const;
    [[nodiscard]] bool ButtonUp(std::string_view name) const;

    // Turns the queue into this frame's state; the frame-start hook calls it.
    void BeginFrame();

  private:
    enum class EventKind {
        PointerDown,
        PointerUp,
        PointerCancel,
        PointerMove,
        Key,
        Text,
        Joystick,
        Button
    };
    struct Event {
        EventKind kind;
        Vector2 position{0, 0};
        int code = 0;  // key code or controller button
        bool down = false;
        std::string text;  // typed text or virtual button name
    };
    struct Edges {
        bool held = false, down = false, up = false;
    };

    bool Apply(const Event& e);  // false: the control already changed this frame
    static bool Change(Edges& edges, bool down);
    [[nodiscard]] const Edges* VirtualButton(std::string_view name) const;
    void BuildTouches(Vector2 previous);

    std::vector<Event> queue_;
    std::function<bool()> pointerGate_;

    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false, pointerCanceled_ = false;
    Vector2 pointerPosition_{0, 0};
    std::vector<Touch> touches_;
    std::map<int, Vector2> fingers_;  // held fingers other than the pointer, by id

    std::array<Edges, static_cast<size_t>(KeyCode::Count)> keys_{};
    std::array<Edges, kJoystickButtons> joystick_{};
    std::map<std::string, Edges, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
    std::string text_;
};

}  // namespace bt
