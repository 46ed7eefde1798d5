#pragma once
// Layout of an interface object inside its parent's rectangle (or the screen): anchors and
// pivot in 0..1 of the parent, a size added to the anchored span, and an offset from the
// anchor point to the pivot. All in logical screen pixels (1080 x 1920, origin bottom left).

#include "platform/runtime/Math.h"

namespace bt {

struct WidgetRect {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 extraSize{100, 100};
    Vector2 anchorOffset{0, 0};

    // The rectangle inside a parent rectangle.
    [[nodiscard]] Rect Resolve(const Rect& parent) const {
        float minX = parent.x + parent.width * anchorMin.x;
        float maxX = parent.x + parent.width * anchorMax.x;
        float minY = parent.y + parent.height * anchorMin.y;
        float maxY = parent.y + parent.height * anchorMax.y;
        float w = (maxX - minX) + extraSize.x;
        float h = (maxY - minY) + extraSize.y;
        float pivotX = minX + (maxX - minX) * pivot.x + anchorOffset.x;
        float pivotY = minY + (maxY - minY) * pivot.y + anchorOffset.y;
        return {pivotX - w * pivot.x, pivotY - h * pivot.y, w, h};
    }
};

}  // namespace bt
