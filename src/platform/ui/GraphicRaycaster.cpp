/*
 * Makes GraphicRaycaster and its ignoreReversedGraphics setting known to the type registry during
 * static initialisation; no behaviour is defined here.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {
namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<GraphicRaycaster>("GraphicRaycaster")
        .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics)
        .Register();
}  // namespace
}  // namespace bt
