/*
 * Registers the marker type by name; it has no fields to expose.
 */
#include "platform/visual/FaceCamera.h"

#include "platform/runtime/TypeRegistry.h"

namespace bt {

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<FaceCamera>("FaceCamera").Register();
}  // namespace

}  // namespace bt
