#pragma once
// Where a widget lies: its WidgetRect resolved inside its parents' rectangles up to the
// root canvas, with the local scale of every object on the way applied about its pivot (so a
// scaled button is hit where it is drawn). Rotation is not applied. A screen canvas's root
// rectangle is the logical screen, 0, 0, 1080, 1920 (taller on a tall phone: Screen); a world-space
// canvas's is its own size around its pivot, in its own units. An object without a WidgetRect under
// a canvas fills its parent's rectangle.

#include <optional>

#include "platform/input/Screen.h"
#include "platform/runtime/Math.h"

namespace bt {

class Canvas;
class SceneObject;

class RectLayout {
  public:
    // A laid-out level: the layout rectangle in the space of its parent chain, and the map
    // from that space to the root canvas's space (canvas = scale * p + offset).
    struct Frame {
        Rect layout;
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
        [[nodiscard]] Rect Mapped() const;  // the layout rectangle in canvas space
    };

    static constexpr Rect kScreen{0, 0, Screen::kWidth, Screen::kHeight};  // the design screen
    [[nodiscard]] static Rect ScreenRect() {  // the logical screen now (taller on a tall phone)
        return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }

    [[nodiscard]] static Frame RootFrame(const Canvas& root);
    [[nodiscard]] static Frame ChildFrame(const Frame& parent, const SceneObject& child);

    // The root canvas of `object` (the outermost Canvas on it or above it), or null.
    [[nodiscard]] static Canvas* RootCanvasOf(const SceneObject& object);
    // The rectangle in the root canvas's space; nullopt outside any canvas.
    [[nodiscard]] static std::optional<Rect> CanvasRectOf(const SceneObject& object);
    // The rectangle on the logical screen; nullopt outside a screen canvas.
    [[nodiscard]] static std::optional<Rect> ScreenRectOf(const SceneObject& object);
};

}  // namespace bt
