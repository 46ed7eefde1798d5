/*
 * Registers the hit tester under its name with its one scene setting at static initialization.
 */
#include "platform/ui/WidgetHitTester.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {
namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<WidgetHitTester>("WidgetHitTester")
        .Field("ignoreReversedGraphics", &WidgetHitTester::ignoreReversedGraphics)
        .Register();
}  // namespace
}  // namespace bt
