/*
 * Registers the text label's fields and its SetText method with the type registry under the name
 * "Text", on top of the fields Graphic adds.
 */
#include "platform/ui/Text.h"

namespace bt {
namespace {
// Must precede kRegistered, whose initialiser fills and registers this object.
Reflect<Text> reflectText("Text");
[[maybe_unused]] const bool kRegistered = Graphic::AddFields(reflectText)
                                              .Field("text", &Text::text)
                                              .Field("fontSize", &Text::fontSize)
                                              .Field("alignment", &Text::alignment)
                                              .Field("richText", &Text::richText)
                                              .Method("SetText", &Text::SetText)
                                              .Register();
}  // namespace
}  // namespace bt
