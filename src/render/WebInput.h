#pragma once
// The page's pointer: mouse and touch on the canvas, both as the one pointer of InputState (the
// first finger down leads; other fingers are held points for the race's pads, never presses).
// Canvas points are mapped onto the letterboxed logical screen as the window's are. Browser build
// only.

#include <optional>

#include "platform/input/InputState.h"
#include "platform/runtime/Math.h"

namespace bt {

class WebInput {
  public:
    // Listens on the canvas (a CSS selector) and queues into `input`, which must outlive this.
    WebInput(const char* canvas, InputState& input);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The canvas point (CSS pixels from its top left) on the logical screen, or nullopt in a bar.
    [[nodiscard]] std::optional<Vector2> ToLogical(double cssX, double cssY, bool clamp) const;
    void Press(double cssX, double cssY);
    void Move(double cssX, double cssY);
    void Release(double cssX, double cssY);
    void Cancel();
    void Finger(long id, double cssX, double cssY,
                bool lifted);  // a finger that is not the pointer

    long leadingTouch = -1;  // the finger that is the pointer, -1: none

  private:
    const char* canvas_;
    InputState& input_;
    bool held_ = false;
};

}  // namespace bt
