/*
 * Shows the prompt that suits the platform, then polls input every frame until a touch or key
 * arrives. That input removes the component, plays the click and opens the next scene.
 */
#include "racekit/AttentionUI.h"

#include "platform/input/Input.h"
#include "platform/racing/LoadingScreen.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/World.h"
#include "platform/services/Application.h"
#include "ui/SoundControllerInUI.h"

namespace bt {

void AttentionUI::Awake() {
    const bool mobile = Application::IsMobilePlatform();
    // Each prompt is optional, and both are set explicitly, so whichever state the scene file left
    // them in, only the matching one shows.
    if (SceneObject* pc = PCTextObject.Get()) pc->SetLive(!mobile);
    if (SceneObject* phone = MobileTextObject.Get()) phone->SetLive(mobile);
}

void AttentionUI::Update() {
    if (Input::touchCount() == 0 && !Input::anyKey()) return;
    world().Destroy(this);  // once only, even while the load is on its way
    SoundControllerInUI::PlayAudioClip(ClickClip);
    LoadingScreen::OpenScene(NextSceneName);
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<AttentionUI>("AttentionUI")
        .Field("ClickClip", &AttentionUI::ClickClip)
        .Field("NextSceneName", &AttentionUI::NextSceneName)
        .Field("PCTextObject", &AttentionUI::PCTextObject)
        .Field("MobileTextObject", &AttentionUI::MobileTextObject)
        .Register();
}  // namespace

}  // namespace bt
