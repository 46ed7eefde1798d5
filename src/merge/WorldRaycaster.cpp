/*
 * Registers the ray tester by name during static initialisation, exposing one field from its base
 * and its own sort order.
 */
#include "merge/WorldRaycaster.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {
namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<WorldRaycaster>("WorldRaycaster")
        .Field("ignoreReversedGraphics", &WidgetHitTester::ignoreReversedGraphics)
        .Field("sortOrder", &WorldRaycaster::sortOrder)
        .Register();
}  // namespace
}  // namespace bt
