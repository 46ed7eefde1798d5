/*
 * Registers the component by name; it adds no fields or behaviour.
 */
#include "racekit/TrackPresetUI.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<TrackPresetUI>("TrackPresetUI").Register();
}  // namespace

}  // namespace bt
