#pragma once
// Lets the pointer hit the widgets of the canvas on its object. Canvases are tried in order of
// their testers' sort-order priority, highest first; the default priority defers to the
// canvas's own sortingOrder. A subclass may report a priority of its own.
// A screen canvas without any tester still takes the pointer; one whose testers are all
// disabled does not.

#include <climits>

#include "platform/runtime/Component.h"

namespace bt {

class WidgetHitTester : public Component {
  public:
    static constexpr int kUseCanvasOrder = INT_MIN;

    bool ignoreReversedGraphics = true;  // kept for scenes; widgets are never mirrored here

    [[nodiscard]] virtual int sortOrderPriority() const { return kUseCanvasOrder; }
    [[nodiscard]] virtual int renderOrderPriority() const { return kUseCanvasOrder; }
};

}  // namespace bt
