/*
 * On the desktop, each press of Escape flips the dialog between hidden and shown, while its two
 * buttons hide it or end the application.
 */
#include "ui/QuitPrompt.h"

#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/services/Application.h"
#include "platform/services/Log.h"

namespace bt {

void QuitPrompt::Cancel() {
    if (SceneObject* p = panel.Get()) p->SetLive(false);
}

void QuitPrompt::Quit() {
    Log::Info("QuitPrompt: the player quits");
    Application::Quit();
}

void QuitPrompt::Update() {
    if (Application::Platform() != AppPlatform::Desktop || !Input::GetKeyDown(KeyCode::Escape))
        return;
    // The new state is the opposite of the panel's own flag, so Cancel and Escape can be mixed
    // freely with no separate open flag to keep in step.
    if (SceneObject* p = panel.Get()) p->SetLive(!p->liveSelf());
}

namespace {
[[maybe_unused]] const bool kRegistered = Reflect<QuitPrompt>("QuitPrompt")
                                              .Field("panel", &QuitPrompt::panel)
                                              .Method("Cancel", &QuitPrompt::Cancel)
                                              .Method("Quit", &QuitPrompt::Quit)
                                              .Register();
}  // namespace

}  // namespace bt
