#pragma once
// A UI ray tester whose canvas is tried in the order set here rather than the canvas's own.

#include "platform/ui/WidgetHitTester.h"

namespace bt {

class WorldRaycaster : public WidgetHitTester {
  public:
    int sortOrder = 0;

    [[nodiscard]] int sortOrderPriority() const override { return sortOrder; }
};

}  // namespace bt
