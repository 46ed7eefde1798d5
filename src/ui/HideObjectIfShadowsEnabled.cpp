/*
 * Keeps its object live only while shadow quality is Off, following the option's change signal.
 * The connection is made in Awake and not dropped on disable, so a hidden object can come back.
 */
#include "ui/HideObjectIfShadowsEnabled.h"

#include "platform/racing/GameOptions.h"
#include "platform/runtime/SceneObject.h"
#include "platform/runtime/TypeRegistry.h"

namespace bt {

void HideObjectIfShadowsEnabled::OnQualityChanged() {
    sceneObject().SetLive(GameOptions::CurrentShadowQuality() == ShadowQuality::Off);
}

void HideObjectIfShadowsEnabled::Awake() {
    Ref<HideObjectIfShadowsEnabled> self(this);
    qualityChanged_ = GameOptions::OnShadowQualityChanged().Connect([self](ShadowQuality) {
        if (self) self->OnQualityChanged();
    });
    // The signal tells of changes, so the current quality has to be applied once here.
    OnQualityChanged();
}

namespace {
[[maybe_unused]] const bool kRegistered =
    Reflect<HideObjectIfShadowsEnabled>("HideObjectIfShadowsEnabled")
        .Method("OnQualityChanged", &HideObjectIfShadowsEnabled::OnQualityChanged)
        .Register();
}  // namespace

}  // namespace bt
