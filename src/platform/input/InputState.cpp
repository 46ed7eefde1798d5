/*
 * Collects input events in one queue and replays them in order at the start of a frame into held,
 * down and up flags that the readers query. The Queue writers and SetButton only append;
 * BeginFrame clears the last frame's edges, applies events until one would change a control twice,
 * leaves the rest for the next frame and then builds the touch list. SetAxis and SetFinger bypass
 * the queue and are visible at once.
 */
#include "platform/input/InputState.h"

#include <cmath>

#include "platform/runtime/World.h"
#include "platform/services/Log.h"

namespace bt {

InputState::InputState(World& world) {
    // The hook keeps this raw pointer, so the object has to stay alive at the same address for as
    // long as the world can start frames.
    world.AddFrameStartHook([this] { BeginFrame(); });
}

// --- writers

void InputState::QueuePointer(bool down, Vector2 position) {
    queue_.push_back({down ? EventKind::PointerDown : EventKind::PointerUp, position, 0, down, {}});
}
void InputState::QueuePointerMove(Vector2 position) {
    queue_.push_back({EventKind::PointerMove, position, 0, false, {}});
}
void InputState::QueuePointerCancel() {
    queue_.push_back({EventKind::PointerCancel, {0, 0}, 0, false, {}});
}

void InputState::QueueKey(KeyCode key, bool down) {
    // Count would index one past the end of keys_ in Apply, and None has to stay unpressed because
    // KeyIndex sends out-of-range keys to its slot.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    queue_.push_back({EventKind::Key, {0, 0}, static_cast<int>(key), down, {}});
}

void InputState::QueueText(std::string text) {
    if (text.empty()) return;
    queue_.push_back({EventKind::Text, {}, 0, false, std::move(text)});
}

void InputState::QueueJoystickButton(int index, bool down) {
    // Apply indexes joystick_ with this value unchecked, so the range 0 to 19 is enforced here.
    if (index < 0 || index >= kJoystickButtons) {
        Log::Warning("Input: no game-controller button " + std::to_string(index) + " (0.." +
                     std::to_string(kJoystickButtons - 1) + ")");
        return;
    }
    queue_.push_back({EventKind::Joystick, {0, 0}, index, down, {}});
}

void InputState::SetButton(const std::string& name, bool down) {
    queue_.push_back({EventKind::Button, {}, 0, down, name});
}

void InputState::SetAxis(const std::string& name, float value) {
    // A NaN or infinity would beat the keys in the comparison Axis makes, so it is stored as 0.
    if (!std::isfinite(value)) value = 0;
    axes_[name] = value;
}

void InputState::SetFinger(int fingerId, std::optional<Vector2> position) {
    if (position)
        fingers_[fingerId] = *position;
    else
        fingers_.erase(fingerId);
}

void InputState::HeldPoints(std::vector<Vector2>& into) const {
    into.clear();
    if (PointerCaptured()) return;  // the advert above the game has every finger
    if (pointerHeld_) into.push_back(pointerPosition_);
    for (const auto& [id, at] : fingers_) into.push_back(at);
}

// --- the frame

void InputState::BeginFrame() {
    // Taken before any event applies, so the touch delta spans all the moves of this frame.
    const Vector2 previous = pointerPosition_;
    pointerDown_ = pointerUp_ = pointerCanceled_ = false;
    auto clearEdges = [](Edges& e) { e.down = e.up = false; };
    for (auto& k : keys_) clearEdges(k);
    for (auto& j : joystick_) clearEdges(j);
    for (auto& [name, b] : buttons_) clearEdges(b);
    text_.clear();

    if (PointerCaptured()) {
        std::erase_if(queue_, [](const Event& e) {
            return e.kind == EventKind::PointerDown || e.kind == EventKind::PointerUp ||
                   e.kind == EventKind::PointerMove || e.kind == EventKind::PointerCancel;
        });
        // Put first so that no queued event can hold the cancel back; the edges were just cleared,
        // so it takes effect in this same frame.
        if (pointerHeld_)
            queue_.insert(queue_.begin(), Event{EventKind::PointerCancel, {0, 0}, 0, false, {}});
    }
    // Stops at the first event that has to wait and keeps it with everything behind it, even
    // events for other controls, so the order is preserved. With pointer down, pointer up and key
    // A queued, frame one applies the down, frame two the up and the key.
    size_t applied = 0;
    while (applied < queue_.size() && Apply(queue_[applied])) ++applied;
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));

    BuildTouches(previous);
}

// Moves one control to the wanted state and marks the edge. Press, release, press of one key takes
// three frames: the release is refused while down is set, the second press while up is set.
bool InputState::Change(Edges& edges, bool down) {
    if (edges.held == down) return true;             // nothing changes: a repeat is harmless
    if (down ? edges.up : edges.down) return false;  // would undo this frame's change
    edges.held = down;
    (down ? edges.down : edges.up) = true;
    return true;
}

bool InputState::Apply(const Event& e) {
    switch (e.kind) {
        case EventKind::PointerDown:
        case EventKind::PointerUp:
        case EventKind::PointerCancel: {
            const bool down = e.kind == EventKind::PointerDown;
            if (pointerHeld_ == down) {
                // A repeated press or release changes no edge but still moves the pointer; a
                // cancel carries no real position, so the last one is kept.
                if (e.kind != EventKind::PointerCancel) pointerPosition_ = e.position;
                return true;
            }
            if (down ? pointerUp_ : pointerDown_) return false;
            pointerHeld_ = down;
            (down ? pointerDown_ : pointerUp_) = true;
            pointerCanceled_ = e.kind == EventKind::PointerCancel;
            if (e.kind != EventKind::PointerCancel) pointerPosition_ = e.position;
            return true;
        }
        case EventKind::PointerMove:
            // A move after this frame's release belongs to the next frame, so the release is
            // read where it happened.
            if (pointerUp_) return false;
            pointerPosition_ = e.position;
            return true;
        case EventKind::Key: {
            // Read before Change overwrites it: a key-down repeated while the key is held must not
            // add a second character to text_.
            const bool before = keys_[static_cast<size_t>(e.code)].held;
            if (!Change(keys_[static_cast<size_t>(e.code)], e.down)) return false;
            if (e.down && !before) {
                // Editing keys reach text fields through the typed text, as typed characters do.
                if (e.code == static_cast<int>(KeyCode::Backspace)) text_ += '\b';
                if (e.code == static_cast<int>(KeyCode::Return) ||
                    e.code == static_cast<int>(KeyCode::KeypadEnter))
                    text_ += '\n';
            }
            return true;
        }
        case EventKind::Text:
            text_ += e.text;
            return true;
        case EventKind::Joystick:
            return Change(joystick_[static_cast<size_t>(e.code)], e.down);
        case EventKind::Button: {
            auto it = buttons_.find(e.text);
            if (it == buttons_.end()) it = buttons_.emplace(e.text, Edges{}).first;
            return Change(it->second, e.down);
        }
    }
    return true;
}

// Describes the primary pointer as at most one touch. Hover moves without a press give none, while
// the release frame still gives one so that its end can be seen.
void InputState::BuildTouches(Vector2 previous) {
    touches_.clear();
    if (!pointerHeld_ && !pointerUp_) return;
    Touch t;
    t.fingerId = 0;
    t.position = pointerPosition_;
    // On the press frame the previous position belongs to an earlier contact or hover: lifting at
    // (100, 200) and then pressing at (900, 300) must not read as a drag of (800, 100).
    t.deltaPosition = pointerDown_ ? Vector2{0, 0} : pointerPosition_ - previous;
    if (pointerDown_)
        t.phase = TouchPhase::Began;
    else if (pointerUp_)
        t.phase = pointerCanceled_ ? TouchPhase::Canceled : TouchPhase::Ended;
    else if (t.deltaPosition != Vector2{0, 0})
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    touches_.push_back(t);
}

// --- readers

namespace {
// An out-of-range key falls back to slot 0, KeyCode::None, which QueueKey never lets change, so it
// reads as not pressed.
size_t KeyIndex(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < static_cast<size_t>(KeyCode::Count) ? i : 0;
}
}  // namespace

bool InputState::KeyDown(KeyCode key) const noexcept {
    return keys_[KeyIndex(key)].down;
}
bool InputState::KeyHeld(KeyCode key) const noexcept {
    return keys_[KeyIndex(key)].held;
}
bool InputState::KeyUp(KeyCode key) const noexcept {
    return keys_[KeyIndex(key)].up;
}

// Virtual buttons and the extra fingers do not count here.
bool InputState::AnyKeyDown() const noexcept {
    if (pointerDown_) return true;
    for (const auto& k : keys_)
        if (k.down) return true;
    for (const auto& j : joystick_)
        if (j.down) return true;
    return false;
}

bool InputState::AnyKeyHeld() const noexcept {
    if (pointerHeld_) return true;
    for (const auto& k : keys_)
        if (k.held) return true;
    for (const auto& j : joystick_)
        if (j.held) return true;
    return false;
}

bool InputState::JoystickButtonDown(int index) const noexcept {
    return index >= 0 && index < kJoystickButtons && joystick_[static_cast<size_t>(index)].down;
}
bool InputState::JoystickButtonHeld(int index) const noexcept {
    return index >= 0 && index < kJoystickButtons && joystick_[static_cast<size_t>(index)].held;
}
bool InputState::JoystickButtonUp(int index) const noexcept {
    return index >= 0 && index < kJoystickButtons && joystick_[static_cast<size_t>(index)].up;
}

const InputState::Edges* InputState::VirtualButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

namespace {
struct BuiltIn {
    KeyCode keys[2];
    int joystick;  // -1: none
};
const BuiltIn* BuiltInButton(std::string_view name) {
    static const BuiltIn kSubmit{{KeyCode::Return, KeyCode::KeypadEnter}, 0};
    static const BuiltIn kCancel{{KeyCode::Escape, KeyCode::None}, 1};
    if (name == "Submit") return &kSubmit;
    if (name == "Cancel") return &kCancel;
    return nullptr;
}
}  // namespace

// Opposite keys held together cancel to 0. The larger magnitude wins and a tie keeps the virtual
// value: for "Horizontal" with a virtual 0.5, holding D gives 1; with a virtual -1, holding D
// still gives -1.
float InputState::Axis(std::string_view name) const {
    float virtualValue = 0;
    if (auto it = axes_.find(name); it != axes_.end()) virtualValue = it->second;
    float keys = 0;
    auto held = [this](KeyCode a, KeyCode b) { return KeyHeld(a) || KeyHeld(b); };
    if (name == "Horizontal") {
        keys = (held(KeyCode::RightArrow, KeyCode::D) ? 1.f : 0.f) -
               (held(KeyCode::LeftArrow, KeyCode::A) ? 1.f : 0.f);
    } else if (name == "Vertical") {
        keys = (held(KeyCode::UpArrow, KeyCode::W) ? 1.f : 0.f) -
               (held(KeyCode::DownArrow, KeyCode::S) ? 1.f : 0.f);
    }
    return std::fabs(keys) > std::fabs(virtualValue) ? keys : virtualValue;
}

bool InputState::ButtonDown(std::string_view name) const {
    if (const Edges* b = VirtualButton(name); b && b->down) return true;
    if (const BuiltIn* bi = BuiltInButton(name)) {
        for (KeyCode k : bi->keys)
            if (k != KeyCode::None && KeyDown(k)) return true;
        return bi->joystick >= 0 && JoystickButtonDown(bi->joystick);
    }
    return false;
}

bool InputState::ButtonHeld(std::string_view name) const {
    if (const Edges* b = VirtualButton(name); b && b->held) return true;
    if (const BuiltIn* bi = BuiltInButton(name)) {
        for (KeyCode k : bi->keys)
            if (k != KeyCode::None && KeyHeld(k)) return true;
        return bi->joystick >= 0 && JoystickButtonHeld(bi->joystick);
    }
    return false;
}

// Each source reports its own release, so letting go of Return reads as up for "Submit" even while
// KeypadEnter is still held.
bool InputState::ButtonUp(std::string_view name) const {
    if (const Edges* b = VirtualButton(name); b && b->up) return true;
    if (const BuiltIn* bi = BuiltInButton(name)) {
        for (KeyCode k : bi->keys)
            if (k != KeyCode::None && KeyUp(k)) return true;
        return bi->joystick >= 0 && JoystickButtonUp(bi->joystick);
    }
    return false;
}

}  // namespace bt
