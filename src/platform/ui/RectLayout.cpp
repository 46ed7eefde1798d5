/*
 * Computes widget rectangles from the root canvas down to the object, carrying a Frame: a layout
 * rectangle before scaling, plus the scale and offset that take it to canvas space. RootFrame
 * starts the chain, ChildFrame adds one level, and Mapped applies the accumulated map at the end.
 * Nothing is cached, so each query walks the parents again.
 */
#include "platform/ui/RectLayout.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace bt {

Rect RectLayout::Frame::Mapped() const {
    float x0 = layout.x * scale.x + offset.x;
    float x1 = (layout.x + layout.width) * scale.x + offset.x;
    float y0 = layout.y * scale.y + offset.y;
    float y1 = (layout.y + layout.height) * scale.y + offset.y;
    // A negative scale mirrors; the rectangle stays the same area.
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

RectLayout::Frame RectLayout::RootFrame(const Canvas& root) {
    Frame f;
    if (root.IsScreenSpace()) {
        f.layout = ScreenRect();
        return f;
    }
    // A world-space root has no parent rectangle to resolve anchors against, so extraSize alone is
    // its size. A width of 200 with pivot 0.5 spans -100 to 100.
    const WidgetRect* rt = root.sceneObject().widgetRect();
    WidgetRect fallback;
    if (!rt) rt = &fallback;
    const float w = rt->extraSize.x, h = rt->extraSize.y;
    f.layout = {-w * rt->pivot.x, -h * rt->pivot.y, w, h};
    return f;
}

RectLayout::Frame RectLayout::ChildFrame(const Frame& parent, const SceneObject& child) {
    Frame f;
    const WidgetRect* rt = const_cast<SceneObject&>(child).widgetRect();
    f.layout = rt ? rt->Resolve(parent.layout) : parent.layout;
    const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
    const Vector2 p{f.layout.x + f.layout.width * pivot.x, f.layout.y + f.layout.height * pivot.y};
    const Vector3 s3 = child.transform().relativeScale;
    const Vector2 s{s3.x, s3.y};
    // canvas = parent.scale * (p + s * (x - p)) + parent.offset
    f.scale = parent.scale * s;
    // Keeps the pivot in place under the scaling. With parent scale 1 and offset 0, p.x = 100 and
    // s.x = 2 give an offset of -100, so x = 100 stays at 100 and x = 150 maps to 200.
    f.offset = parent.offset + parent.scale * (Vector2{1, 1} - s) * p;
    return f;
}

Canvas* RectLayout::RootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // No early exit: a canvas further up replaces one nested below it.
        if (auto* c = t->sceneObject().FindComponent<Canvas>()) root = c;
    }
    return root;
}

namespace {
// The frame of an object at or below `root`, from the root down (no list of the chain made).
RectLayout::Frame FrameBelow(const Canvas& root, const SceneObject& object) {
    const Transform* parent = object.transform().parent();
    // The recursion ends at the root canvas's object, whose own transform scale is therefore not
    // applied.
    if (&object == &root.sceneObject() || !parent) return RectLayout::RootFrame(root);
    return RectLayout::ChildFrame(FrameBelow(root, parent->sceneObject()), object);
}
}  // namespace

std::optional<Rect> RectLayout::CanvasRectOf(const SceneObject& object) {
    Canvas* root = RootCanvasOf(object);
    if (!root) return std::nullopt;
    return FrameBelow(*root, object).Mapped();
}

std::optional<Rect> RectLayout::ScreenRectOf(const SceneObject& object) {
    Canvas* root = RootCanvasOf(object);
    if (!root || !root->IsScreenSpace()) return std::nullopt;
    return CanvasRectOf(object);
}

}  // namespace bt
