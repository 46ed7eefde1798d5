/*
 * Fills the label once, when the component starts, from the version the application reports; an
 * unset label is skipped, and a later change would not show.
 */
#include "racekit/VersionText.h"

#include <fmt/format.h>

#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"

namespace bt {

void VersionText::Start() {
    if (Text* t = m_VersionText.Get())
        t->SetText(fmt::format("{}: {}", "Demo version", Application::Version()));
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<VersionText>("VersionText")
                                              .Field("m_VersionText", &VersionText::m_VersionText)
                                              .Register();
}  // namespace

}  // namespace bt
