/*
 * Turns the browser's mouse and touch events into pointer and finger updates on InputState. The
 * constructor registers the callbacks and the destructor removes them; in between, OnMouse and
 * OnTouch pass coordinates to the WebInput methods, which map them through ToLogical before
 * queueing. Mouse and touch share held_: a press sets it only when it lands on the logical screen,
 * and a release or cancel without it is dropped.
 */
#include "render/WebInput.h"

#ifdef __EMSCRIPTEN__

#include <emscripten/html5.h>

#include <algorithm>

#include "platform/input/Screen.h"
#include "platform/services/Application.h"
#include "render/GameWindow.h"

namespace bt {

namespace {

constexpr float kLogicalWidth = 1080;

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* in = static_cast<WebInput*>(self);
    // Presses and releases of other buttons are left to the page; moves pass whatever button they
    // report.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) in->Press(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) in->Move(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) in->Release(e->targetX, e->targetY);
    return EM_TRUE;
}

// Handled touches are not turned into mouse events as well (the default is prevented).
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    auto* in = static_cast<WebInput*>(self);
    // A touch arrived: this is a phone (the race shows its on-screen pads from now on).
    if (!Application::IsMobilePlatform()) Application::SetPlatform(AppPlatform::Phone);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change, and acting on those would repeat their
        // updates.
        if (!t.isChanged) continue;
        // With leadingTouch 5, a start of finger 7 and its later moves go to Finger. Once 5 lifts,
        // 7 is not promoted: only a new start can take the lead.
        if (t.identifier != in->leadingTouch &&
            (type != EMSCRIPTEN_EVENT_TOUCHSTART || in->leadingTouch >= 0)) {
            // Another thumb: held for the on-screen pads, never the pointer.
            bool lifted = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            in->Finger(t.identifier, t.targetX, t.targetY, lifted);
            continue;
        }
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A finger landing in a bar takes the lead too, although Press ignores it, so its lift
            // queues no release.
            in->leadingTouch = t.identifier;
            in->Press(t.targetX, t.targetY);
        } else if (t.identifier == in->leadingTouch) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                in->Move(t.targetX, t.targetY);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
                in->Release(t.targetX, t.targetY);
                in->leadingTouch = -1;
            } else if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                in->Cancel();
                in->leadingTouch = -1;
            }
        }
    }
    return EM_TRUE;
}

}  // namespace

// Starts (self) or stops (null) listening on the canvas.
static void Listen(const char* canvas, WebInput* self) {
    // A null callback makes Emscripten remove the handler, so the same calls serve for starting
    // and stopping.
    auto mouse = self ? OnMouse : nullptr;
    auto touch = self ? OnTouch : nullptr;
    emscripten_set_mousedown_callback(canvas, self, EM_TRUE, mouse);
    // Moves and releases outside the canvas still belong to a drag that started on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, mouse);
    emscripten_set_touchstart_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchmove_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchend_callback(canvas, self, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(canvas, self, EM_TRUE, touch);
}

WebInput::WebInput(const char* canvas, InputState& input) : canvas_(canvas), input_(input) {
    Listen(canvas_, this);
}

WebInput::~WebInput() {
    Listen(canvas_, nullptr);
}

// An unsized canvas gives nullopt even with clamp, which also keeps the divisions below from
// dividing by zero.
std::optional<Vector2> WebInput::ToLogical(double cssX, double cssY, bool clamp) const {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas_, &cssWidth, &cssHeight);
    int width = 0, height = 0;
    emscripten_get_canvas_element_size(canvas_, &width, &height);
    if (cssWidth <= 0 || cssHeight <= 0 || width <= 0 || height <= 0) return std::nullopt;
    // Drawable pixels from the lower left, then the letterboxed logical screen.
    float px = static_cast<float>(cssX * width / cssWidth);
    // CSS y runs down and logical y runs up. With cssHeight 960, height 1920 and cssY 240, py is
    // (960 - 240) * 1920 / 960 = 1440.
    float py = static_cast<float>((cssHeight - cssY) * height / cssHeight);
    Rect view = GameWindow::Letterbox(static_cast<float>(width), static_cast<float>(height));
    float x = (px - view.x) / view.width * kLogicalWidth;
    const auto logicalHeight = static_cast<float>(Screen::height());
    float y = (py - view.y) / view.height * logicalHeight;
    bool inside = x >= 0 && y >= 0 && x <= kLogicalWidth && y <= logicalHeight;
    if (!inside && !clamp) return std::nullopt;
    return Vector2{std::clamp(x, 0.0f, kLogicalWidth), std::clamp(y, 0.0f, logicalHeight)};
}

void WebInput::Press(double cssX, double cssY) {
    // A second press while one is held is ignored, so mouse and touch cannot both start one.
    if (held_) return;
    if (auto at = ToLogical(cssX, cssY, false)) {
        held_ = true;
        input_.QueuePointer(true, *at);
    }
}

void WebInput::Move(double cssX, double cssY) {
    // While held, the point is clamped, so a drag into a bar follows the nearest edge; without a
    // press, moves over a bar are dropped.
    if (auto at = ToLogical(cssX, cssY, held_)) input_.QueuePointerMove(*at);
}

void WebInput::Release(double cssX, double cssY) {
    if (!held_) return;
    held_ = false;
    // Clamped, so a drag that ends outside the screen still gets its release.
    if (auto at = ToLogical(cssX, cssY, true)) input_.QueuePointer(false, *at);
}

void WebInput::Finger(long id, double cssX, double cssY, bool lifted) {
    // A lifted finger goes on as nullopt; one still down is clamped, so a thumb sliding into a bar
    // counts at the edge.
    auto at = lifted ? std::nullopt : ToLogical(cssX, cssY, true);
    input_.SetFinger(static_cast<int>(id), at);
}

void WebInput::Cancel() {
    if (!held_) return;
    held_ = false;
    input_.QueuePointerCancel();
}

}  // namespace bt

#endif  // __EMSCRIPTEN__
