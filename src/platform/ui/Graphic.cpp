#include "platform/ui/Graphic.h"

namespace bt {
namespace {
// A bare graphic is an invisible hit area (an image with no sprite).
Reflect<Graphic> reflectGraphic("Graphic");
[[maybe_unused]] const bool kRegistered = Graphic::AddFields(reflectGraphic).Register();
}  // namespace
}  // namespace bt
