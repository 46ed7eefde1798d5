/*
 * Registers the portrait's fields by name during static initialisation, before any code asks for
 * them through this file.
 */
#include "platform/visual/FigurePortrait.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {

namespace {
// Initialised for the side effect of Register; the constant itself is not read here, hence
// maybe_unused.
[[maybe_unused]] const bool kRegistered = Reflect<FigurePortrait>("FigurePortrait")
                                              .Field("figure", &FigurePortrait::figure)
                                              .Field("lookAt", &FigurePortrait::lookAt)
                                              .Field("distance", &FigurePortrait::distance)
                                              .Field("fieldOfView", &FigurePortrait::fieldOfView)
                                              .Field("background", &FigurePortrait::background)
                                              .Register();
}  // namespace

}  // namespace bt
